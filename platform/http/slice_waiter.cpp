#include "platform/http/slice_waiter.h"

#include <poll.h>

#include <cerrno>
#include <string>

#include "platform/http/http_errors.h"

namespace kursy {

void SliceWaiter::Wait(const ReadyWithin& readyWithin, std::string_view what) {
    ThrowIfStopped();
    Clock::time_point start = Clock::now();
    for (;;) {
        if (readyWithin(slice_)) {
            Progress();
            return;
        }
        CallHook();
        CheckExchangeTime();
        if (Clock::now() - start >= silence_) {
            // The hook may have held on for long (a message box left open): whatever came in
            // meanwhile was no silence of the peer's.
            if (readyWithin(std::chrono::milliseconds(0))) {
                Progress();
                return;
            }
            throw ETimedOut("Timed out waiting for " + std::string(what), HttpLimit::Silence);
        }
    }
}

void SliceWaiter::WaitForSocket(int fd, short events, std::string_view what) {
    Wait(
        [fd, events](std::chrono::milliseconds slice) {
            pollfd entry{fd, events, 0};
            int ready = ::poll(&entry, 1, static_cast<int>(slice.count()));
            if (ready < 0 && errno != EINTR) {
                throw ETransferFailed("poll failed: " + SystemErrorText(errno));
            }
            return ready > 0;
        },
        what);
}

void SliceWaiter::Progress() {
    if (Clock::now() - lastHook_ >= slice_) CallHook();
    ThrowIfStopped();
    CheckExchangeTime();
}

void SliceWaiter::ThrowIfStopped() const {
    if (stop_.stop_requested()) throw EAborted("The exchange was ended by its program");
}

void SliceWaiter::CallHook() {
    lastHook_ = Clock::now();
    if (!hook_) return;
    hook_();
    // A box left open in the hook is the user's time, not the peer's.
    inHook_ += Clock::now() - lastHook_;
    // Whatever ran in the hook may have ended this exchange: it ends before the next wait.
    ThrowIfStopped();
}

void SliceWaiter::CheckExchangeTime() const {
    if (Clock::now() - begun_ - inHook_ >= exchange_) {
        throw ETimedOut(
            "The exchange is not over after " + std::to_string(exchange_.count()) + " ms",
            HttpLimit::ExchangeTime);
    }
}

}  // namespace kursy
