/*
 * Stands in for IServices and records each call as a ServiceEvent in order. It also keeps the last
 * title and a busy count for the Title and Cursor queries. The three box calls go through Box,
 * which records the event and then runs OnBox. Boxes and Cursors filter the recorded events.
 */
#include "tests/support/recording_services.h"

namespace kursy {
namespace {

const char* KindName(ServiceEvent::Kind kind) {
    switch (kind) {
        case ServiceEvent::Kind::Title:
            return "Title";
        case ServiceEvent::Kind::Cursor:
            return "Cursor";
        case ServiceEvent::Kind::Message:
            return "Message";
        case ServiceEvent::Kind::ErrorDialog:
            return "ErrorDialog";
        case ServiceEvent::Kind::Exception:
            return "Exception";
    }
    // Reached only for a value outside the listed kinds.
    return "?";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ServiceEvent& event) {
    out << KindName(event.kind) << '(';
    if (event.kind == ServiceEvent::Kind::Cursor) {
        // The cursor is printed as its integer value.
        out << static_cast<int>(event.cursor);
    } else {
        // Texts are stored as AnsiString and converted to UTF-8 only for printing.
        out << '"' << AnsiToUtf8(event.text) << '"';
    }
    return out << ')';
}

void RecordingServices::SetTitle(const AnsiString& title) {
    title_ = title;
    events_.push_back(ServiceEvent::Title(title));
}

void RecordingServices::SetCursor(TCursor cursor) {
    // Each hourglass raises the count, and any other cursor lowers it, never below 0: hourglass,
    // hourglass, default leaves 1, so Cursor() still reports the hourglass.
    if (cursor == crHourGlass) {
        ++busy_;
    } else if (busy_ > 0) {
        --busy_;
    }
    // Recorded even when the count does not change, so Cursors() shows every call.
    events_.push_back(ServiceEvent::CursorSet(cursor));
}

void RecordingServices::ShowMessage(const AnsiString& text) {
    Box(ServiceEvent::Message(text));
}

void RecordingServices::ShowErrorDialog(const AnsiString& text) {
    Box(ServiceEvent::ErrorDialog(text));
}

void RecordingServices::ShowException(const AnsiString& message) {
    Box(ServiceEvent::Exception(message));
}

// Returns copies, so later calls do not change a list already taken.
std::vector<ServiceEvent> RecordingServices::Boxes() const {
    std::vector<ServiceEvent> boxes;
    for (const ServiceEvent& event : events_) {
        if (event.IsBox()) boxes.push_back(event);
    }
    return boxes;
}

std::vector<TCursor> RecordingServices::Cursors() const {
    std::vector<TCursor> cursors;
    for (const ServiceEvent& event : events_) {
        if (event.kind == ServiceEvent::Kind::Cursor) cursors.push_back(event.cursor);
    }
    return cursors;
}

void RecordingServices::Box(const ServiceEvent& event) {
    // Recorded before the callback runs, so OnBox already finds the box in Events().
    events_.push_back(event);
    // Copies: the callback may record more events or replace itself while it runs.
    auto onBox = OnBox;
    if (onBox) onBox(event);
}

}  // namespace kursy
