/*
 * Builds the header of a GET request after checking each piece that goes into it. RequestText
 * refuses control bytes in the target and the cookie, lets RequireUsableHost judge the host and
 * bounds the URL and cookie lengths. Only then does it write the request line, with the target
 * escaped by EscapeTarget, followed by fixed fields. EscapedSize gives the length a text takes
 * once escaped; it serves to reserve space and to test the URL limit before any escaping is done.
 */
#include "platform/http/request_text.h"

#include <algorithm>
#include <string_view>

#include "platform/http/control_bytes.h"
#include "platform/http/http_errors.h"

namespace kursy {
namespace {

bool Escaped(char c) {
    // A blank or an eight-bit byte becomes the three bytes "%XX"; every other byte goes as it is.
    return c == ' ' || static_cast<unsigned char>(c) >= 0x80;
}

// Counted before anything is built: the text may be a location of many megabytes.
std::size_t EscapedSize(std::string_view text) {
    // Each escaped byte adds two: "a b" of 3 bytes becomes "a%20b" of 5.
    return text.size() +
           2 * static_cast<std::size_t>(std::count_if(text.begin(), text.end(), Escaped));
}

std::string EscapeTarget(std::string_view text) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(EscapedSize(text));
    for (char c : text) {
        if (Escaped(c)) {
            auto byte = static_cast<unsigned char>(c);
            escaped += '%';
            // High nibble first, then low: the blank, 0x20, gives "%20".
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::string RequestText(const std::string& url, const HttpUrl& parts, bool viaProxy,
                        const std::optional<std::string>& cookie) {
    // Checked here as well as where the values come in: no path may write a line of its own.
    const std::string& target = viaProxy ? url : parts.path;
    if (HoldsControlByte(target)) throw EUnsupportedUrl("Control byte in the request target");
    RequireUsableHost(parts.host);
    // The whole url is measured, even when only the path is sent. As escaped, 8190 bytes with one
    // blank count 8192 and pass; with two blanks they count 8194 and fail.
    if (EscapedSize(url) > kMaxUrlLength) {
        throw EUnsupportedUrl("URL longer than 8 KiB", HttpLimit::UrlLength);
    }
    if (cookie && HoldsControlByte(*cookie)) throw EBadResponse("Control byte in the cookie");
    if (cookie && cookie->size() > kMaxCookieLength) {
        throw EBadResponse("Cookie over 4 KiB", HttpLimit::CookieLength);
    }

    // Escaping comes after every check, so a target refused above never gets this far.
    std::string text = "GET " + EscapeTarget(target) + " HTTP/1.0\r\n";
    if (viaProxy) text += "Proxy-Connection: Keep-Alive\r\n";
    text += "Host: " + parts.host + "\r\n";
    text += "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n";
    text += "Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript\r\n";
    if (cookie) text += "Cookie: " + *cookie + "\r\n";
    text += "Content-type: application/x-www-form-urlencoded\r\n";
    text += "\r\n";
    return text;
}

}  // namespace kursy
