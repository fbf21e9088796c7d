#pragma once

#include <functional>
#include <utility>

#include "platform/vcl/services.h"

namespace kursy {

// The program's services with a step of a window's own before a message, which also decides
// whether the message is shown at all.
class ServicesBeforeMessage final : public IServices {
  public:
    ServicesBeforeMessage(IServices& services, std::function<bool()> beforeMessage)
        : services_(services), beforeMessage_(std::move(beforeMessage)) {}

    void SetTitle(const AnsiString& title) override { services_.SetTitle(title); }
    void SetCursor(TCursor cursor) override { services_.SetCursor(cursor); }
    TCursor Cursor() const override { return services_.Cursor(); }
    void ShowMessage(const AnsiString& text) override {
        if (beforeMessage_()) services_.ShowMessage(text);
    }
    void ShowErrorDialog(const AnsiString& text) override { services_.ShowErrorDialog(text); }
    void ShowException(const AnsiString& message) override { services_.ShowException(message); }

  private:
    IServices& services_;
    std::function<bool()> beforeMessage_;
};

}  // namespace kursy
