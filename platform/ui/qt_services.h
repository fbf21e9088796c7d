#pragma once

#include <QString>

#include "platform/ui/application_cursor.h"
#include "platform/vcl/services.h"

namespace kursy {

// The services drawn with Qt: modal boxes without a parent, so each is centred on the screen and
// blocks every window of the program while it is open.
class QtServices : public IServices {
  public:
    void SetTitle(const AnsiString& title) override;
    void SetCursor(TCursor cursor) override { cursor_.Set(cursor); }
    TCursor Cursor() const override { return cursor_.Get(); }
    void ShowMessage(const AnsiString& text) override;
    void ShowErrorDialog(const AnsiString& text) override;
    void ShowException(const AnsiString& message) override;

    // The caption of the plain message box and the default error box.
    const QString& Title() const { return title_; }

  private:
    QString title_;
    ApplicationCursor cursor_;
};

}  // namespace kursy
