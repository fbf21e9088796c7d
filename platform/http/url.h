#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kursy {

// A URL taken apart the way the client needs it.
struct HttpUrl {
    std::string host;  // without the port
    std::uint16_t port = 80;
    std::string authority;  // host with ":port" as written, for rebuilding redirect targets
    std::string path;       // from the "/" that ends the host, query included; "/" when absent
};

// Host between "//" and the next "/", an optional ":port" in it, the rest as the path.
// Throws EUnsupportedUrl for https (any case), any other scheme but http, a bad port, or a host
// holding a blank or a control byte.
HttpUrl SplitUrl(std::string_view url);

// The URL a redirection leads to from current: an absolute location as it stands, one starting
// with "/" on the same host and port, any other beside the current document. Throws
// EUnsupportedUrl for an empty location.
std::string ResolveLocation(const HttpUrl& current, std::string_view location);

}  // namespace kursy
