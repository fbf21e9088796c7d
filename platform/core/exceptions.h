#pragma once

#include <stdexcept>
#include <string>

namespace kursy {

// Every failure of the platform stand-ins is one of these: the message is the exact text the
// platform would give, so tests can compare it whole.
class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A text that does not read as a number or a date.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace kursy
