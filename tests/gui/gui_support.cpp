/*
 * Shared helpers for the GUI tests: pumping Qt events until a condition holds, closing modal
 * message boxes while recording what they showed, building a form environment aimed at a loopback
 * rates host with a frozen clock, and finding and clicking calendar day cells with synthetic mouse
 * input. BoxCloser works by polling on a timer, which keeps firing inside the box's own modal
 * event loop, so it can act on boxes that block the code that opened them. IdleWindow combines
 * these into a shown main window whose loads all fail.
 */
#include "tests/gui/gui_support.h"

#include <stdexcept>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "platform/core/regional_settings.h"

namespace kursy::test {

// Checks done() before each wait, so a condition that is already true returns at once without
// handling any events. Each pass handles up to 10 ms of events and then sleeps 1 ms, and false is
// returned only after a failed check made past the time-out.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}

BoxCloser::BoxCloser() {
    // Polling every 5 ms is what lets Look see a box while exec() is still running it.
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &BoxCloser::Look);
    timer_.start();
}

void BoxCloser::Look() {
    // Only a visible QMessageBox that is the active modal widget counts; other modal dialogs are
    // left alone.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    SeenBox seen;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    if (box->defaultButton() != nullptr) seen.defaultButton = box->defaultButton()->text();
    if (box->escapeButton() != nullptr) seen.escapeButton = box->escapeButton()->text();
    // Menus do not count, so a menu that is still open does not make a box look as if it shared
    // the screen with another window.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != box && window->isVisible() && !window->inherits("QMenu"))
            seen.otherWindowShown = true;
    }
    boxes_.push_back(seen);
    // onOpen runs before the click, so it can act on the box itself, for example by pressing
    // Escape. If that hides the box, the visibility check below skips the click.
    if (onOpen) onOpen(seen);
    // A box without a default button stays open and is recorded again at each later tick.
    if (box->isVisible() && box->defaultButton() != nullptr) box->defaultButton()->click();
}

FormEnvironment TestEnvironment(std::uint16_t port, const TempFolder& folder, TDateTime now,
                                RegionalSettings settings) {
    FormEnvironment environment;
    environment.Settings = std::move(settings);
    // The clock is frozen: every call returns the same moment.
    environment.Now = [now] { return now; };
    environment.ExeDir = folder.Dir();
    environment.RatesHost = "127.0.0.1:" + std::to_string(port);
    return environment;
}

// Example: "GET /x?date_req=15.03.2022 HTTP/1.1" gives "15.03.2022".
std::string RequestedDay(const std::string& request) {
    const std::string key = "date_req=";
    const auto start = request.find(key);
    if (start == std::string::npos) return {};
    // When no blank follows, end is npos and the length wraps to a huge count, so substr takes the
    // rest of the text.
    const auto end = request.find(' ', start);
    return request.substr(start + key.size(), end - start - key.size());
}

QPoint DayCell(MonthCalendarView& view, QDate day) {
    auto* table =
        view.Calendar()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (table == nullptr) throw std::runtime_error("no calendar table");
    // A day number can show twice on a page, once for the next or previous month: the first
    // half of the month is the earlier match, the second half the later one.
    QModelIndex found;
    QAbstractItemModel* model = table->model();
    // Row 0 is skipped because it holds the weekday names.
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int col = 0; col < model->columnCount(); ++col) {
            const QModelIndex index = model->index(row, col);
            if (model->data(index).toInt() != day.day()) continue;
            // Days 1–14 keep the first match and days 15 and later keep the last. A 30 that shows
            // both in the previous month's tail at the top and in this month's last week resolves
            // to this month's cell.
            if (!found.isValid() || day.day() > 14) found = index;
        }
    }
    if (!found.isValid()) throw std::runtime_error("day not on the page");
    // The centre is mapped from viewport coordinates to the top-level window's, which is what
    // ClickAt and DoubleClickAt take.
    const QPoint centre = table->visualRect(found).center();
    return table->viewport()->mapTo(table->window(), centre);
}

void DoubleClickAt(QWidget& anyWidgetOfWindow, QPoint windowPos, Qt::MouseButton button) {
    // Input goes to the QWindow, so it reaches whichever widget lies under the point, as real
    // input would.
    QTest::mouseDClick(anyWidgetOfWindow.window()->windowHandle(), button, {}, windowPos);
}

void ClickAt(QWidget& anyWidgetOfWindow, QPoint windowPos) {
    QTest::mouseClick(anyWidgetOfWindow.window()->windowHandle(), Qt::LeftButton, {}, windowPos);
}

std::vector<int> ColWidths(const TStringGrid& grid) {
    std::vector<int> widths;
    widths.reserve(static_cast<std::size_t>(grid.ColCount()));
    for (int col = 0; col < grid.ColCount(); ++col) widths.push_back(grid.ColWidth(col));
    return widths;
}

std::string Utf8(const AnsiString& text) {
    return AnsiToUtf8(text);
}

// The members are built in declaration order, so services already exists when application receives
// it. EncodeDate(...) + 0.5 is noon, and ClosedLoopbackPort makes every load fail.
IdleWindow::IdleWindow(const QLocale& region) : application(services) {
    FormEnvironment environment = TestEnvironment(ClosedLoopbackPort(), folder,
                                                  TDateTime{EncodeDate(2022, 3, 15).Value + 0.5});
    environment.Region = region;
    form = application.CreateForm(std::move(environment));
    form->show();
    // Stays false when the window is not exposed within QTest's wait; each test asserts on it
    // before going on.
    exposed = QTest::qWaitForWindowExposed(form.get());
}

}  // namespace kursy::test
