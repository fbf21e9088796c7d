/*
 * Builds the exact HTTP/1.0 request head that tests compare the client's bytes against.
 * DirectRequest and ProxiedRequest both call ExpectedRequest and differ only in host and in the
 * Proxy-Connection line.
 */
#include "tests/support/expected_request.h"

namespace kursy::test {

std::string ExpectedRequest(const std::string& target, const std::string& host, bool proxy,
                            const char* cookie) {
    std::string text = "GET " + target + " HTTP/1.0\r\n";
    // Proxy-Connection goes before Host, so the proxied text differs by this one line in this
    // place.
    if (proxy) text += "Proxy-Connection: Keep-Alive\r\n";
    text += "Host: " + host + "\r\n";
    text += "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n";
    text += "Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript\r\n";
    // A nullptr cookie leaves the line out; any other pointer, even to an empty text, adds a
    // Cookie line.
    if (cookie != nullptr) text += std::string("Cookie: ") + cookie + "\r\n";
    // The second CRLF ends the head; no body follows.
    text += "Content-type: application/x-www-form-urlencoded\r\n\r\n";
    return text;
}

std::string DirectRequest(const std::string& path, const char* cookie) {
    return ExpectedRequest(path, "127.0.0.1", false, cookie);
}

std::string ProxiedRequest(const std::string& url, const std::string& host, const char* cookie) {
    return ExpectedRequest(url, host, true, cookie);
}

}  // namespace kursy::test
