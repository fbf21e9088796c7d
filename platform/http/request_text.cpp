#include "request_text.h"

#include <string_view>

#include "control_bytes.h"
#include "http_errors.h"

namespace kursy {
namespace {

std::string EscapeBlanks(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == ' ') {
            escaped += "%20";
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
    if (HoldsControlByte(parts.host) || parts.host.find(' ') != std::string::npos) {
        throw EUnsupportedUrl("Blank or control byte in the host name");
    }
    if (cookie && HoldsControlByte(*cookie)) throw EBadResponse("Control byte in the cookie");

    std::string text = "GET " + EscapeBlanks(target) + " HTTP/1.0\r\n";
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
