#pragma once

#include <vector>

#include "platform/vcl/services.h"

namespace kursy {

// Services for a terminal: no cursor, no boxes; messages are kept for the caller to print.
class ConsoleServices : public IServices {
  public:
    void SetTitle(const AnsiString&) override {}
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }
    TCursor Cursor() const override { return cursor_; }
    void ShowMessage(const AnsiString& text) override { messages_.push_back(text); }
    void ShowErrorDialog(const AnsiString& text) override { messages_.push_back(text); }
    void ShowException(const AnsiString& message) override { messages_.push_back(message); }

    // Everything shown, in order; taken by the caller.
    std::vector<AnsiString> TakeMessages() { return std::move(messages_); }

  private:
    TCursor cursor_ = crDefault;
    std::vector<AnsiString> messages_;
};

}  // namespace kursy
