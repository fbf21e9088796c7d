#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDate>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include "app/application.h"
#include "app/form_environment.h"
#include "platform/core/ansi_string.h"
#include "platform/ui/month_calendar_view.h"
#include "platform/vcl/string_grid.h"
#include "tests/support/fixtures.h"
#include "tests/support/loopback_port.h"
#include "tests/support/rates_document_builder.h"
#include "tests/support/recording_services.h"
#include "tests/support/temp_folder.h"

namespace kursy::test {

using namespace std::chrono_literals;

// Handles events until done() holds; false when it did not within the time-out.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s);

// A modal message box as the user saw it.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;            // texts, in order
    QString defaultButton;          // text
    QString escapeButton;           // text; empty when the box has none
    bool otherWindowShown = false;  // a window other than the box was on screen
};

// Closes every modal message box that opens while it lives, with its default button, and
// remembers what each showed. onOpen runs first, while the box is open.
class BoxCloser : public QObject {
  public:
    BoxCloser();
    const std::vector<SeenBox>& Boxes() const { return boxes_; }
    std::function<void(const SeenBox&)> onOpen;

  private:
    void Look();

    QTimer timer_;
    std::vector<SeenBox> boxes_;
};

// The environment of a window that asks 127.0.0.1:port for rates, at the fixed moment now; its
// executable's folder is the given one, without proxy.ini.
FormEnvironment TestEnvironment(std::uint16_t port, const TempFolder& folder, TDateTime now,
                                RegionalSettings settings = RegionalSettings::Russian());

// The shown window of a program started at noon on 15.03.2022 in the given region, whose loads
// all fail at once: its proxy is a port on 127.0.0.1 where nothing listens.
struct IdleWindow {
    explicit IdleWindow(const QLocale& region = QLocale(QLocale::Russian, QLocale::Russia));

    TempFolder folder;
    RecordingServices services;
    TApplication application;
    std::unique_ptr<TForm1> form;
    bool exposed = false;
};

// The day requested by a request text ("date_req=..." up to the blank), or empty.
std::string RequestedDay(const std::string& request);

// The centre of the day's cell on the calendar's page now shown, in the coordinates of the
// calendar view's window.
QPoint DayCell(MonthCalendarView& view, QDate day);
// Button pair as a user makes it: press, release, double-click, release.
void DoubleClickAt(QWidget& anyWidgetOfWindow, QPoint windowPos,
                   Qt::MouseButton button = Qt::LeftButton);
void ClickAt(QWidget& anyWidgetOfWindow, QPoint windowPos);

// The widths of every column, in order.
std::vector<int> ColWidths(const TStringGrid& grid);

// UTF-8 of windows-1251 text, for messages that read as the user sees them.
std::string Utf8(const AnsiString& text);

}  // namespace kursy::test
