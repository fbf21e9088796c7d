#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

#include "platform/http/http_errors.h"
#include "platform/http/http_limits.h"

namespace kursy {

// The HTTP/1.0 client component. One exchange at a time; its waits call OnWait between short
// slices so the caller's window stays alive.
class TNMHTTP {
  public:
    std::string Proxy;                 // empty: direct; else a dotted IPv4 address or host name
    int ProxyPort = 0;                 // low 16 bits count; 0 is not replaced by a default
    bool InputFileMode = false;        // true is not supported: Get throws
    bool OutputFileMode = false;       // true is not supported: Get throws
    int TimeOut = 0;                   // kept at 0: Limits bound the waits
    std::string Body = "Default.htm";  // after a GET: the body of the final response
    std::string Header = "Head.txt";   // after a GET: its header as received, empty line included
    int StatusCode = 0;                // after a GET: the status of the final response, 0 for none

    HttpLimits Limits;

    // Called between slices of every wait; may start another Get (which then fails at once).
    std::function<void()> OnWait;

    // Carries out the exchange, following redirections and repeats; returns normally for any
    // final status, 404 included. Throws ESocketError (a subclass) on failure, EBadResponse
    // before any further request when a location to follow or a cookie to keep holds a control
    // byte or a cookie is longer than 4 KiB, EUnsupportedUrl before any further request when a
    // location would make the URL longer than 8 KiB or names userinfo, EClientBusy at once,
    // touching nothing, while another Get runs, and EAborted once Abort ends it.
    void Get(const std::string& url);

    // Ends the Get in flight as soon as its wait regains control (at once when called from
    // OnWait): its connection is closed, no further exchange is made, and it throws EAborted.
    // Does nothing while no Get runs, so it never ends a later one.
    void Abort();
    // Whether a Get is in flight.
    bool Busy() const { return busy_; }

    // While it lives, the Gets of the client share one count of Limits.maxExchanges exchanges,
    // so a load that makes several requests (the lists, then the series) has one budget in all.
    // Without one, each Get has its own: a run of many independent requests (one per row of a
    // table, say) is bounded per request and by how many it makes. Scopes nest: an inner one
    // (a load run inside another's wait) counts apart and gives the outer count back.
    class LoadBudget {
      public:
        explicit LoadBudget(TNMHTTP& client)
            : client_(client), outer_(std::exchange(client.loadExchanges_, 0)) {}
        ~LoadBudget() { client_.loadExchanges_ = outer_; }
        LoadBudget(const LoadBudget&) = delete;
        LoadBudget& operator=(const LoadBudget&) = delete;

      private:
        TNMHTTP& client_;
        std::optional<int> outer_;
    };

  private:
    // A cookie and the origin of the response that set it.
    struct StoredCookie {
        std::string value;
        std::string host;
        std::uint16_t port = 80;
    };

    // From the latest response with a status of 300 to 398 that set one; sent from then on, to
    // its own host and port only.
    std::optional<StoredCookie> cookie_;
    bool busy_ = false;
    // Asked by Abort; made anew for each Get.
    std::stop_source stop_;
    // Exchanges made under the innermost LoadBudget; none outside one.
    std::optional<int> loadExchanges_;
};

}  // namespace kursy
