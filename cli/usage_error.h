#pragma once

#include <stdexcept>

namespace kursy {

// A command line that asks for nothing the program does. The text says what is wrong, in the
// terminal's character set.
class EUsage : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace kursy
