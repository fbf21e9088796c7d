#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace kursy {

// Waits in short slices and calls the hook between them, so the caller's window stays alive.
class SliceWaiter {
  public:
    using Clock = std::chrono::steady_clock;
    // readyWithin(slice) waits at most slice and says whether the awaited event came.
    using ReadyWithin = std::function<bool(std::chrono::milliseconds)>;

    SliceWaiter(std::chrono::milliseconds slice, std::chrono::milliseconds silence,
                const std::function<void()>& hook)
        : slice_(slice), silence_(silence), hook_(hook) {}

    // Returns when readyWithin says so; throws ETimedOut after silence without it. The hook also
    // runs once a slice while events keep coming at once.
    void Wait(const ReadyWithin& readyWithin, std::string_view what);

    // Progress without a wait: runs the hook when a slice has passed since it last ran.
    void Progress();

    // Waits until fd is ready for events (poll flags); an error or hang-up also counts as ready.
    void WaitForSocket(int fd, short events, std::string_view what);

  private:
    void CallHook();

    std::chrono::milliseconds slice_;
    std::chrono::milliseconds silence_;
    const std::function<void()>& hook_;
    Clock::time_point lastHook_ = Clock::now();
};

}  // namespace kursy
