/*
 * Drives the main window's month calendar with real mouse and key events against a scripted
 * server, checking which inputs load a day and how a load meets a second double-click or a close.
 * ShownWindow builds the application and form at 15.03.2022 10:30, with the start-up load taking
 * the first request. Each input case then counts the requests made after it, waits for the cursor
 * to return to normal, and checks that the calendar and the form model agree on the selected day.
 * The two load tests hook NMHTTP1.OnWait to act while a request is still waiting.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "app/application.h"
#include "platform/ui/qt_services.h"
#include "tests/gui/gui_support.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_server.h"

namespace kursy::test {
namespace {

// 0.4375 of a day is 10 h 30 min: 0.4375 × 24 = 10.5.
const TDateTime kStartUp{EncodeDate(2022, 3, 15).Value + 0.4375};  // 15.03.2022 10:30

std::string OneRate(const char* value) {
    return RatesDocument({{"840", "USD", "1", "Доллар США", value}});
}

// The window after a start-up that loaded 15.03.2022, shown, with every later request answered.
class ShownWindow {
  public:
    // folder_ and application_ are declared before form, so both exist when the form is created
    // and are destroyed after it.
    explicit ShownWindow(ScriptedServer& server, IServices& services) : application_(services) {
        application_.SetTitle(Ansi("Курсы валют"));
        form = application_.CreateForm(TestEnvironment(server.Port(), folder_, kStartUp));
        form->show();
        exposed = QTest::qWaitForWindowExposed(form.get());
    }

    MonthCalendarView& Calendar() { return *form->MonthCalendar1View; }
    QPoint Day(int day) { return DayCell(Calendar(), QDate(2022, 3, day)); }

  private:
    TempFolder folder_;
    TApplication application_;

  public:
    std::unique_ptr<TForm1> form;
    bool exposed = false;
};

std::string Headline(const std::string& day) {
    return "Курсы конвертируемых валют, установленные ЦБ на " + day + " г.";
}

// The day each request asked for, from index from onward; from = 1 skips the start-up load.
std::vector<std::string> RequestedDays(const ScriptedServer& server, std::size_t from) {
    std::vector<std::string> days;
    const auto requests = server.Requests();
    for (std::size_t i = from; i < requests.size(); ++i) days.push_back(RequestedDay(requests[i]));
    return days;
}

struct InputCase {
    const char* name;
    std::function<void(ShownWindow&)> act;
    std::vector<std::string> loadedDays;  // days requested by the input, in order
    // The day that both the calendar and the form model hold once the control load has run.
    QDate selectedAfter;
};

class CalendarInput : public testing::TestWithParam<InputCase> {};

TEST_P(CalendarInput, OnlyALeftDoubleClickLoads) {
    const InputCase& c = GetParam();
    auto server = ScriptedServer::Repeating(Reply::Ok(OneRate("30,4120")));
    RecordingServices services;
    ShownWindow window(server, services);
    ASSERT_TRUE(window.exposed);
    ASSERT_EQ(server.Requests().size(), 1u);

    c.act(window);
    // Waits for at least as many requests as the case expects; a case expecting none passes at
    // once, so an unwanted request only shows in the comparison below.
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() >= 1 + c.loadedDays.size(); }));
    // The cursor back at crDefault marks the end of any load the input began.
    ASSERT_TRUE(WaitUntil([&] { return services.Cursor() == crDefault; }));
    if (!c.loadedDays.empty()) {
        EXPECT_EQ(Utf8(window.form->StaticText1.Caption()), Headline(c.loadedDays.back()));
    }
    // A control load of the selected day, queued as a double-click's is: a load the input queued
    // runs first, so it shows as one more request or, still under way, as the control's message.
    bool controlled = false;
    // Posted to the calendar through the event loop, so it runs after the events the input posted;
    // emitting DblClick reaches the form's handler as a real double-click would.
    QMetaObject::invokeMethod(
        &window.Calendar(),
        [&] {
            emit window.Calendar().DblClick();
            controlled = true;
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return controlled; }));

    // Expected: the input's own loads, then the control load of whichever day ends up selected.
    std::vector<std::string> loaded = c.loadedDays;
    loaded.push_back(c.selectedAfter.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    EXPECT_EQ(RequestedDays(server, 1), loaded);
    // No box in any case: a double-click away from the days loads the shown day rather than
    // failing.
    EXPECT_TRUE(services.Boxes().empty());
    EXPECT_EQ(window.Calendar().Calendar()->selectedDate(), c.selectedAfter);
    const DateParts selected = DecodeDate(window.form->MonthCalendar1.Date());
    EXPECT_EQ(QDate(selected.Year, selected.Month, selected.Day), c.selectedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CalendarInput,
    testing::Values(
        InputCase{"LeftDoubleClickOnASelectableDay",
                  [](ShownWindow& w) { DoubleClickAt(w.Calendar(), w.Day(10)); },
                  {"10.03.2022"},
                  QDate(2022, 3, 10)},
        InputCase{"LeftDoubleClickOnTheLastSelectableDay",
                  [](ShownWindow& w) { DoubleClickAt(w.Calendar(), w.Day(16)); },
                  {"16.03.2022"},
                  QDate(2022, 3, 16)},
        InputCase{"LeftDoubleClickOnADayAfterTheRange",
                  [](ShownWindow& w) { DoubleClickAt(w.Calendar(), w.Day(17)); },
                  {"15.03.2022"},
                  QDate(2022, 3, 15)},
        InputCase{"LeftDoubleClickOnTheMonthArrow",
                  [](ShownWindow& w) {
                      // Found by the object name Qt gives the calendar's previous-month button.
                      auto* back = w.Calendar().Calendar()->findChild<QToolButton*>(
                          QStringLiteral("qt_calendar_prevmonth"));
                      // The point is the button's centre, in its top-level window's coordinates.
                      DoubleClickAt(*back, back->mapTo(back->window(), back->rect().center()));
                  },
                  {"15.03.2022"},
                  QDate(2022, 3, 15)},
        InputCase{"LeftDoubleClickOnTheTodayLine",
                  [](ShownWindow& w) {
                      // Selecting the 10th first makes the case tell: the today line's
                      // double-click must bring the selection back to 15.03 and load that day.
                      ClickAt(w.Calendar(), w.Day(10));
                      QLabel& today = *w.Calendar().TodayLine();
                      DoubleClickAt(today, today.mapTo(today.window(), today.rect().center()));
                  },
                  {"15.03.2022"},
                  QDate(2022, 3, 15)},
        InputCase{"TwoLeftDoubleClicks",
                  [](ShownWindow& w) {
                      DoubleClickAt(w.Calendar(), w.Day(10));
                      // Once the first load is back: during it, the second would fail.
                      ASSERT_TRUE(WaitUntil([&] {
                          return Utf8(w.form->StaticText1.Caption()) == Headline("10.03.2022");
                      }));
                      DoubleClickAt(w.Calendar(), w.Day(11));
                  },
                  {"10.03.2022", "11.03.2022"},
                  QDate(2022, 3, 11)},
        InputCase{"SingleClick",
                  [](ShownWindow& w) { ClickAt(w.Calendar(), w.Day(10)); },
                  {},
                  QDate(2022, 3, 10)},
        InputCase{"RightDoubleClick",
                  [](ShownWindow& w) { DoubleClickAt(w.Calendar(), w.Day(10), Qt::RightButton); },
                  {},
                  QDate(2022, 3, 15)},
        InputCase{"MiddleDoubleClick",
                  [](ShownWindow& w) { DoubleClickAt(w.Calendar(), w.Day(10), Qt::MiddleButton); },
                  {},
                  QDate(2022, 3, 15)},
        InputCase{"KeysLeftAndEnter",
                  [](ShownWindow& w) {
                      // Keys go to Qt's inner day table, found by its object name; Left selects
                      // the 14th, and neither Return nor Enter loads.
                      QWidget* view = w.Calendar().Calendar()->findChild<QWidget*>(
                          QStringLiteral("qt_calendar_calendarview"));
                      view->setFocus();
                      QTest::keyClick(view, Qt::Key_Left);
                      QTest::keyClick(view, Qt::Key_Return);
                      QTest::keyClick(view, Qt::Key_Enter);
                  },
                  {},
                  QDate(2022, 3, 14)}),
    [](const testing::TestParamInfo<InputCase>& row) { return std::string(row.param.name); });

// A second double-click while the first load waits: its own run fails at once with the one
// message, then the first run shows its own day.
TEST(CalendarDuringALoad, SecondDoubleClickShowsTheMessageThenTheFirstDaysRates) {
    // The reply for the 10th waits 300 ms, keeping the first load waiting while the hooked
    // double-click on the 11th runs.
    Reply slow;
    slow.Pause(300ms).Send("HTTP/1.0 200 OK\r\n\r\n" + OneRate("31,0000"));
    ScriptedServer server({Reply::Ok(OneRate("30,4120")), slow});
    QtServices services;
    BoxCloser closer;
    ShownWindow window(server, services);
    ASSERT_TRUE(window.exposed);

    TNMHTTP& http = window.form->NMHTTP1;
    // OnWait runs while a request waits; the wrapper double-clicks the 11th once, inside the load
    // of the 10th, then carries on with the original wait.
    auto wait = http.OnWait;
    bool clicked = false;
    http.OnWait = [&] {
        if (!clicked) {
            clicked = true;
            DoubleClickAt(window.Calendar(), window.Day(11));
        }
        wait();
    };
    std::vector<std::string> headlineAtBox;
    // Records the headline as each box opens, to tell when the message came.
    closer.onOpen = [&](const SeenBox&) {
        headlineAtBox.push_back(Utf8(window.form->StaticText1.Caption()));
    };

    DoubleClickAt(window.Calendar(), window.Day(10));
    // Polled with no wait of its own, so WaitUntil keeps the event loop running meanwhile.
    ASSERT_TRUE(WaitUntil([&] { return server.WaitUntilDone(0ms); }));
    // Column 4, row 1 is the first rate; 31,0000 marks the slow reply as shown.
    ASSERT_TRUE(WaitUntil([&] { return window.form->StringGrid1.Cell(4, 1) == "31,0000"; }));

    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].text, QStringLiteral("Курсы валют не загружены!"));
    // The box showed while the first run still waited.
    EXPECT_EQ(headlineAtBox, std::vector<std::string>{Headline("15.03.2022")});
    // Two connections: the start-up and the 10th; the 11th never reached the server.
    EXPECT_EQ(server.Connections(), 2u);
    EXPECT_EQ(RequestedDays(server, 1), std::vector<std::string>{"10.03.2022"});
    EXPECT_EQ(Utf8(window.form->StaticText1.Caption()), Headline("10.03.2022"));
    // The calendar keeps the 11th selected, though the rates shown are the 10th's.
    EXPECT_EQ(window.Calendar().Calendar()->selectedDate(), QDate(2022, 3, 11));
    EXPECT_EQ(services.Cursor(), crDefault);
    // Neither the services' cursor nor Qt's override cursor is left set.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Closing the window ends its load at once, whatever the peer does (here: nothing at all); the
// window goes once the load has returned, which it does without a message.
TEST(CalendarDuringALoad, ClosingEndsTheLoadAtOnce) {
    // The held reply never answers, so only the close can end the load of the 10th.
    ScriptedServer server({Reply::Ok(OneRate("30,4120")), Reply().Hold()});
    RecordingServices services;
    ShownWindow window(server, services);
    ASSERT_TRUE(window.exposed);

    TNMHTTP& http = window.form->NMHTTP1;
    auto wait = http.OnWait;
    bool closed = false;
    bool visibleAfterClose = false;
    http.OnWait = [&] {
        // The second connection is the load of the 10th; the close happens inside its wait.
        if (!closed && server.Connections() == 2) {
            closed = true;
            window.form->close();
            // Read right after close(): the window still shows while its load unwinds.
            visibleAfterClose = window.form->isVisible();
        }
        wait();
    };

    DoubleClickAt(window.Calendar(), window.Day(10));
    ASSERT_TRUE(WaitUntil([&] { return closed; }));
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(server.WaitUntilDone());
    ASSERT_TRUE(WaitUntil([&] { return !window.form->isVisible(); }));
    EXPECT_TRUE(services.Boxes().empty());
    EXPECT_EQ(services.Cursor(), crDefault);
}

}  // namespace
}  // namespace kursy::test
