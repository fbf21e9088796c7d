#pragma once

#include <memory>
#include <string>

namespace kursy {

// The one line kursy prints when Qt finds no window system to show the window on: the cause, as
// far as the environment tells it, and the terminal alternative. Empty values count as unset.
std::string NoDisplayLine(const char* qtPlatform, const char* x11Display,
                          const char* waylandDisplay);

// Qt ends the process with abort() (status 134 and a core file) when no platform plugin starts.
// While this object lives, that fatal message instead ends the program with NoDisplayLine on
// standard error and status 1; Qt's warnings in that time are held and, when Qt does start,
// passed on as they came. Make one around the construction of the QApplication.
class PlatformStartWatch {
  public:
    PlatformStartWatch();
    ~PlatformStartWatch();
    PlatformStartWatch(const PlatformStartWatch&) = delete;
    PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace kursy
