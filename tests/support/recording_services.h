#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include "platform/vcl/services.h"

namespace kursy {

// One call of the services, as a test sees it.
struct ServiceEvent {
    enum class Kind { Title, Cursor, Message, ErrorDialog, Exception };

    Kind kind = Kind::Message;
    AnsiString text;             // title or shown text
    TCursor cursor = crDefault;  // Cursor only

    static ServiceEvent Title(AnsiString text) { return {Kind::Title, std::move(text)}; }
    static ServiceEvent CursorSet(TCursor cursor) { return {Kind::Cursor, {}, cursor}; }
    static ServiceEvent Message(AnsiString text) { return {Kind::Message, std::move(text)}; }
    static ServiceEvent ErrorDialog(AnsiString text) {
        return {Kind::ErrorDialog, std::move(text)};
    }
    static ServiceEvent Exception(AnsiString text) { return {Kind::Exception, std::move(text)}; }

    bool IsBox() const { return kind != Kind::Title && kind != Kind::Cursor; }

    friend bool operator==(const ServiceEvent&, const ServiceEvent&) = default;
};

// Texts are printed in UTF-8 so failures read as the user would see them.
std::ostream& operator<<(std::ostream& out, const ServiceEvent& event);

// Services that record every call in order instead of drawing anything. The boxes return at once,
// after OnBox has run: that is the moment the box would be open.
class RecordingServices : public IServices {
  public:
    void SetTitle(const AnsiString& title) override;
    void SetCursor(TCursor cursor) override;
    // Counted as the program's cursor counts.
    TCursor Cursor() const override { return busy_ > 0 ? crHourGlass : crDefault; }
    void ShowMessage(const AnsiString& text) override;
    void ShowErrorDialog(const AnsiString& text) override;
    void ShowException(const AnsiString& message) override;

    // Every call, in order.
    const std::vector<ServiceEvent>& Events() const { return events_; }
    // Only the boxes (message, error dialog, default error box), in order.
    std::vector<ServiceEvent> Boxes() const;
    // Every SetCursor value, in order, repeats included.
    std::vector<TCursor> Cursors() const;
    const AnsiString& Title() const { return title_; }

    // Runs while a box is "open", with the box's event already recorded.
    std::function<void(const ServiceEvent&)> OnBox;

  private:
    void Box(const ServiceEvent& event);

    AnsiString title_;
    int busy_ = 0;
    std::vector<ServiceEvent> events_;
};

}  // namespace kursy
