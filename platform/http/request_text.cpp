#include "request_text.h"

namespace kursy {

std::string RequestText(const std::string& url, const HttpUrl& parts, bool viaProxy,
                        const std::optional<std::string>& cookie) {
    std::string text = "GET " + (viaProxy ? url : parts.path) + " HTTP/1.0\r\n";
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
