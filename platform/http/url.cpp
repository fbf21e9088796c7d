#include "platform/http/url.h"

#include <algorithm>
#include <cctype>

#include "platform/core/ascii_text.h"
#include "platform/http/control_bytes.h"
#include "platform/http/http_errors.h"

namespace kursy {
namespace {

// The scheme is the text before the first ':', when that text looks like one.
std::string_view SchemeOf(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string_view scheme = url.substr(0, colon);
    bool plain = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    return plain ? scheme : std::string_view{};
}

std::uint16_t ReadPort(std::string_view text, std::string_view url) {
    bool digits =
        !text.empty() && text.size() <= 5 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    unsigned long value = digits ? std::stoul(std::string(text)) : 0;
    if (!digits || value > 65535) {
        throw EUnsupportedUrl("Invalid port in URL: " + std::string(url));
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

void RequireUsableHost(std::string_view host) {
    // Such a name could never be found, and it goes on the "Host" line.
    if (HoldsControlByte(host) || HoldsEightBitByte(host) ||
        host.find(' ') != std::string_view::npos) {
        throw EUnsupportedUrl("Blank, control or 8-bit byte in a host name");
    }
    if (host.size() > kMaxHostLength) {
        throw EUnsupportedUrl("Host name too long", HttpLimit::HostLength);
    }
}

HttpUrl SplitUrl(std::string_view url) {
    std::string_view scheme = SchemeOf(url);
    if (EqualsIgnoringAsciiCase(scheme, "https")) {
        throw EUnsupportedUrl("Secure connections are not supported: " + std::string(url));
    }
    if (!EqualsIgnoringAsciiCase(scheme, "http")) {
        throw EUnsupportedUrl("Only http URLs are supported: " + std::string(url));
    }
    std::size_t slashes = url.find("//");
    if (slashes == std::string_view::npos) {
        throw EUnsupportedUrl("No host in URL: " + std::string(url));
    }
    std::size_t start = slashes + 2;
    std::size_t end = url.find('/', start);

    HttpUrl parts;
    parts.authority =
        std::string(url.substr(start, end == std::string_view::npos ? end : end - start));
    parts.path = end == std::string_view::npos ? "/" : std::string(url.substr(end));
    // A location could otherwise name the "Host" line's text at will ("a@b"), and a password
    // would go to whoever reads the request.
    if (parts.authority.find('@') != std::string::npos) {
        throw EUnsupportedUrl("User information in a URL is not supported");
    }
    std::size_t colon = parts.authority.find(':');
    parts.host = parts.authority.substr(0, colon);
    RequireUsableHost(parts.host);
    if (colon != std::string::npos) {
        parts.port = ReadPort(std::string_view(parts.authority).substr(colon + 1), url);
    }
    return parts;
}

std::string ResolveLocation(const HttpUrl& current, std::string_view location) {
    if (location.empty()) throw EUnsupportedUrl("Redirection without a location");
    // The fragment belongs to whoever shows the document; the server never sees it.
    location = location.substr(0, location.find('#'));
    if (location.empty()) return "http://" + current.authority + current.path;
    // Only a location with a "/" can be a URL: "page:2" is a document beside the current one.
    const bool holdsSlash = location.find('/') != std::string_view::npos;
    if (holdsSlash && !SchemeOf(location).empty()) return std::string(location);
    std::string origin = "http://" + current.authority;
    if (location.front() == '/') return origin + std::string(location);
    // Beside the current document: its directory, the query left out (it may hold slashes).
    std::string_view path = current.path;
    path = path.substr(0, path.find('?'));
    return origin + std::string(path.substr(0, path.rfind('/') + 1)) + std::string(location);
}

}  // namespace kursy
