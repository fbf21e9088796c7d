#pragma once

#include <chrono>
#include <cstddef>

namespace kursy {

// The bounds of a GET, as README.md ("What it never does") states them. An exchange past one
// fails with ESocketError whose Limit() names it; other failures carry None.
enum class HttpLimit {
    None,
    Silence,       // HttpLimits::silence
    ExchangeTime,  // HttpLimits::exchange
    Exchanges,     // HttpLimits::maxExchanges
    ResponseSize,  // HttpLimits::maxBody, for the header and for the body
    UrlLength,     // kMaxUrlLength
    CookieLength,  // kMaxCookieLength
    HostLength,    // kMaxHostLength
};

// Bounds of one GET; settable so tests do not wait long.
struct HttpLimits {
    std::chrono::milliseconds silence{30000};  // any single wait without progress
    // One exchange, look-up to close, however steadily bytes come; the time OnWait holds on is
    // not the peer's and does not count. maxExchanges of these bound a GET.
    std::chrono::milliseconds exchange{120000};
    int maxExchanges = 20;                // exchanges of one GET, redirects and repeats included
    std::size_t maxBody = 64u << 20;      // bytes of the header, and of the body, of a response
    std::chrono::milliseconds slice{20};  // between calls of OnWait
};

// Bounds of what a request carries, so every request header stays under 16 KiB.
constexpr std::size_t kMaxUrlLength = 8192;     // the URL as sent, escapes included
constexpr std::size_t kMaxCookieLength = 4096;  // the cookie value
// The longest host name the name system can hold; a longer one could never be found.
constexpr std::size_t kMaxHostLength = 255;

}  // namespace kursy
