#include "platform/http/http_client.h"

#include <cstdint>

#include "platform/core/ascii_text.h"
#include "platform/http/control_bytes.h"
#include "platform/http/http_exchange.h"
#include "platform/http/request_text.h"
#include "platform/http/slice_waiter.h"
#include "platform/http/url.h"

namespace kursy {
namespace {

class BusyGuard {
  public:
    explicit BusyGuard(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyGuard() { busy_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

  private:
    bool& busy_;
};

}  // namespace

void TNMHTTP::Get(const std::string& url) {
    if (busy_) throw EClientBusy("Another request is in progress");
    if (InputFileMode || OutputFileMode) throw ESocketError("File mode is not supported");
    BusyGuard guard(busy_);
    stop_ = std::stop_source();
    const std::stop_token stop = stop_.get_token();
    // Under a load's budget the count goes on from its earlier Gets; else it starts here.
    int ownExchanges = 0;
    int& exchanges = loadExchanges_ ? *loadExchanges_ : ownExchanges;
    // Copies, so the hook may change the component's settings without pulling them from under us.
    const std::function<void()> hook = OnWait;
    const HttpLimits limits = Limits;
    const std::string proxy = Proxy;
    const auto proxyPort = static_cast<std::uint16_t>(ProxyPort & 0xFFFF);
    const bool viaProxy = !proxy.empty();

    std::string current = url;
    for (;;) {
        if (exchanges >= limits.maxExchanges) {
            throw ELimitExceeded("Too many exchanges for " + url, HttpLimit::Exchanges);
        }
        ++exchanges;
        HttpUrl parts = SplitUrl(current);
        // A cookie set on the bank's redirect is the bank's; the host it redirects to gets none.
        std::optional<std::string> cookie;
        if (cookie_ && cookie_->port == parts.port &&
            EqualsIgnoringAsciiCase(cookie_->host, parts.host)) {
            cookie = cookie_->value;
        }
        ExchangeRequest request{viaProxy ? proxy : parts.host, viaProxy ? proxyPort : parts.port,
                                RequestText(current, parts, viaProxy, cookie)};
        SliceWaiter waiter(limits.slice, limits.silence, limits.exchange, hook, stop);
        waiter.ThrowIfStopped();
        ResponseReader response = CarryOutExchange(request, limits.maxBody, waiter);

        Header = response.TakeHeader();
        Body = response.TakeBody();
        StatusCode = response.Status();
        int status = response.Status();
        const std::optional<std::string>& setCookie = response.SetCookie();
        if (status >= 300 && status <= 398 && setCookie) {
            // Refused before it is kept, or every later request of the run would carry it.
            if (HoldsControlByte(*setCookie)) throw EBadResponse("Control byte in a cookie");
            if (setCookie->size() > kMaxCookieLength) {
                throw EBadResponse("Cookie over 4 KiB", HttpLimit::CookieLength);
            }
            cookie_ = StoredCookie{*setCookie, parts.host, parts.port};
        }
        // Below 299 the load is over; from 400 on as well, with the error page as the body.
        if (status < 299 || status >= 400) return;
        if (exchanges >= limits.maxExchanges) {
            throw ELimitExceeded("Too many exchanges for " + url, HttpLimit::Exchanges);
        }
        // 300 to 302 follow the location; 299 and 303 to 399 ask again for the same URL.
        if (status >= 300 && status <= 302) {
            const std::string location = response.Location().value_or("");
            if (HoldsControlByte(location)) throw EBadResponse("Control byte in a location");
            current = ResolveLocation(parts, location);
        }
    }
}

void TNMHTTP::Abort() {
    if (busy_) stop_.request_stop();
}

}  // namespace kursy
