#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/http/url.h"

namespace kursy {

// Bounds of what a request carries, so every request header stays under 16 KiB.
constexpr std::size_t kMaxUrlLength = 8192;     // the URL as sent, escapes included
constexpr std::size_t kMaxCookieLength = 4096;  // the cookie value

// The request header of a GET of url, ended by its empty line. Through a proxy the target is the
// whole URL and "Proxy-Connection: Keep-Alive" follows the request line. A blank in the target
// goes as "%20" and a byte of 0x80 or above as "%XX", so the request line is always
// "GET <target> HTTP/1.0" in ASCII. Throws EUnsupportedUrl for a control byte in the target, a
// host holding a blank, a control or 8-bit byte or longer than kMaxHostLength, or a URL longer
// than kMaxUrlLength as sent, and EBadResponse for a control byte in the cookie or one longer
// than kMaxCookieLength.
std::string RequestText(const std::string& url, const HttpUrl& parts, bool viaProxy,
                        const std::optional<std::string>& cookie);

}  // namespace kursy
