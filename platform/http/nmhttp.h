#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "exceptions.h"

namespace kursy {

// A failure of an exchange: look-up, connection, send, receive, time-out, limits, busy client.
class ESocketError : public Exception {
public:
    using Exception::Exception;
};

// The HTTP/1.0 client component. One exchange at a time; its waits call OnWait between short
// slices so the caller's window stays alive.
class TNMHTTP {
public:
    std::string Proxy;      // empty: direct
    int ProxyPort = 0;      // low 16 bits count
    bool InputFileMode = false;
    bool OutputFileMode = false;
    int TimeOut = 0;        // kept at 0: the limits below bound the waits
    std::string Body = "Default.htm";
    std::string Header = "Head.txt";

    // Bounds left to us; settable so tests do not wait long.
    struct Limits {
        std::chrono::milliseconds silence{30000};  // any single wait
        int maxExchanges = 20;                     // redirects and repeats of one GET
        std::size_t maxBody = 64u << 20;
        std::chrono::milliseconds slice{20};       // between calls of OnWait
    };
    Limits Limits;

    // Called between slices of every wait; may start another Get (which then fails at once).
    std::function<void()> OnWait;

    // Carries out the exchange; throws ESocketError (or a subclass) on failure.
    void Get(const std::string& url);
};

}  // namespace kursy
