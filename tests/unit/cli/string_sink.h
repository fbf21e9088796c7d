#pragma once

#include <string>
#include <string_view>

#include "cli/text_sink.h"

namespace kursy::test {

// All a writer wrote, in one string.
class StringSink final : public TextSink {
  public:
    void Write(std::string_view text) override { text_ += text; }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace kursy::test
