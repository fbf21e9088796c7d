#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/http/http_limits.h"

namespace kursy {

// A URL taken apart the way the client needs it.
struct HttpUrl {
    std::string host;  // without the port
    std::uint16_t port = 80;
    std::string authority;  // host with ":port" as written, for rebuilding redirect targets
    std::string path;       // from the "/" that ends the host, query included; "/" when absent
};

// The rule for a host name a request may carry: throws EUnsupportedUrl for one holding a blank,
// a control byte or a byte of 0x80 or above, or longer than kMaxHostLength.
void RequireUsableHost(std::string_view host);

// Host between "//" and the next "/", an optional ":port" in it, the rest as the path.
// Throws EUnsupportedUrl for https (any case), any other scheme but http, a bad port, userinfo
// ("user@") before the host, or a host RequireUsableHost refuses.
HttpUrl SplitUrl(std::string_view url);

// The URL a redirection leads to from current, the location's "#fragment" left out: an absolute
// location as it stands, one starting with "/" on the same host and port, any other beside the
// current document, and a bare fragment the current document itself. Throws EUnsupportedUrl for
// an empty location.
std::string ResolveLocation(const HttpUrl& current, std::string_view location);

}  // namespace kursy
