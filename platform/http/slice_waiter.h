#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string_view>
#include <utility>

namespace kursy {

// Waits in short slices and calls the hook between them, so the caller's window stays alive.
// One waiter serves one exchange, and bounds it as a whole as well as each of its waits; a stop
// asked of its token ends it at its next slice.
class SliceWaiter {
  public:
    using Clock = std::chrono::steady_clock;
    // readyWithin(slice) waits at most slice and says whether the awaited event came.
    using ReadyWithin = std::function<bool(std::chrono::milliseconds)>;

    // silence bounds each wait; exchange bounds the time from now on, less the time in the hook.
    SliceWaiter(std::chrono::milliseconds slice, std::chrono::milliseconds silence,
                std::chrono::milliseconds exchange, const std::function<void()>& hook,
                std::stop_token stop = {})
        : slice_(slice),
          silence_(silence),
          exchange_(exchange),
          hook_(hook),
          stop_(std::move(stop)) {}

    // Returns when readyWithin says so; throws ETimedOut after silence without it, or once the
    // exchange is over its time. The hook also runs once a slice while events keep coming at once.
    // Throws EAborted once a stop is asked, the hook's own asking included.
    void Wait(const ReadyWithin& readyWithin, std::string_view what);

    // Progress without a wait: runs the hook when a slice has passed since it last ran. Throws
    // ETimedOut once the exchange is over its time, so a peer that never falls silent still ends,
    // and EAborted once a stop is asked.
    void Progress();

    // Throws EAborted when a stop has been asked.
    void ThrowIfStopped() const;
    // What asks the exchange to stop.
    const std::stop_token& StopToken() const { return stop_; }

    // Waits until fd is ready for events (poll flags); an error or hang-up also counts as ready.
    void WaitForSocket(int fd, short events, std::string_view what);

  private:
    void CallHook();
    void CheckExchangeTime() const;

    std::chrono::milliseconds slice_;
    std::chrono::milliseconds silence_;
    std::chrono::milliseconds exchange_;
    const std::function<void()>& hook_;
    std::stop_token stop_;
    Clock::time_point begun_ = Clock::now();
    Clock::duration inHook_{0};
    Clock::time_point lastHook_ = begun_;
};

}  // namespace kursy
