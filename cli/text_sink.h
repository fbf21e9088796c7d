#pragma once

#include <string_view>

namespace kursy {

// Where a writer puts its text, a piece at a time, so that no output is ever held whole.
class TextSink {
  public:
    virtual void Write(std::string_view text) = 0;

  protected:
    ~TextSink() = default;
};

}  // namespace kursy
