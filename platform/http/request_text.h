#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/http/http_limits.h"
#include "platform/http/url.h"

namespace kursy {

// The request header of a GET of url, ended by its empty line. Through a proxy the target is the
// whole URL and "Proxy-Connection: Keep-Alive" follows the request line. A blank in the target
// goes as "%20" and a byte of 0x80 or above as "%XX", so the request line is always
// "GET <target> HTTP/1.0" in ASCII. Throws EUnsupportedUrl for a control byte in the target, a
// host RequireUsableHost refuses, or a URL longer than kMaxUrlLength as sent, and EBadResponse
// for a control byte in the cookie or one longer than kMaxCookieLength.
std::string RequestText(const std::string& url, const HttpUrl& parts, bool viaProxy,
                        const std::optional<std::string>& cookie);

}  // namespace kursy
