#pragma once

#include "platform/core/ansi_string.h"

namespace kursy {

enum TCursor : int { crDefault = 0, crHourGlass = -11 };

// The program-wide services the handlers use; the Qt program draws them, tests record them.
class IServices {
  public:
    virtual ~IServices() = default;

    // Task-bar name, and caption of the plain message box and the default error box.
    virtual void SetTitle(const AnsiString& title) = 0;
    // Counts the loads in flight: each crHourGlass is ended by one crDefault, and the cursor is
    // busy while any is not (a load ending inside another's wait leaves it busy).
    virtual void SetCursor(TCursor cursor) = 0;
    virtual TCursor Cursor() const = 0;
    // Modal box with the application title, the text, no icon, one "OK" button.
    virtual void ShowMessage(const AnsiString& text) = 0;
    // Modal box captioned "Error", error icon, the text, one "&Yes" button.
    virtual void ShowErrorDialog(const AnsiString& text) = 0;
    // Modal box with the application title, the failure's message, error icon, one OK button.
    virtual void ShowException(const AnsiString& message) = 0;
};

}  // namespace kursy
