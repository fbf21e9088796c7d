#pragma once

#include <optional>
#include <string>

#include "url.h"

namespace kursy {

// The request header of a GET of url, ended by its empty line. Through a proxy the target is the
// whole URL and "Proxy-Connection: Keep-Alive" follows the request line. A blank in the target
// goes as "%20", so the request line is always "GET <target> HTTP/1.0". Throws EUnsupportedUrl
// for a control byte in the target or host, and EBadResponse for one in the cookie.
std::string RequestText(const std::string& url, const HttpUrl& parts, bool viaProxy,
                        const std::optional<std::string>& cookie);

}  // namespace kursy
