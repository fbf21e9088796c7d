#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "application.h"
#include "gui_support.h"
#include "qt_services.h"
#include "recording_services.h"
#include "scripted_server.h"

namespace kursy::test {
namespace {

const TDateTime kStartUp{EncodeDate(2022, 3, 15).Value + 0.4375};  // 15.03.2022 10:30

std::string OneRate(const char* value) {
    return RatesDocument({{"840", "USD", "1", "Доллар США", value}});
}

// The window after a start-up that loaded 15.03.2022, shown, with every later request answered.
class ShownWindow {
  public:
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
    if (c.loadedDays.empty()) {
        ProcessEventsFor(150ms);
    } else {
        ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() >= 1 + c.loadedDays.size(); }));
        ASSERT_TRUE(WaitUntil([&] { return services.Cursor() == crDefault; }));
    }

    EXPECT_EQ(RequestedDays(server, 1), c.loadedDays);
    EXPECT_TRUE(services.Boxes().empty());
    EXPECT_EQ(window.Calendar().Calendar()->selectedDate(), c.selectedAfter);
    const DateParts selected = DecodeDate(window.form->MonthCalendar1.Date());
    EXPECT_EQ(QDate(selected.Year, selected.Month, selected.Day), c.selectedAfter);
    if (!c.loadedDays.empty()) {
        EXPECT_EQ(Utf8(window.form->StaticText1.Caption()),
                  "Курсы конвертируемых валют, установленные ЦБ на " + c.loadedDays.back() + " г.");
    }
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
                      auto* back = w.Calendar().Calendar()->findChild<QToolButton*>(
                          QStringLiteral("qt_calendar_prevmonth"));
                      DoubleClickAt(*back, back->mapTo(back->window(), back->rect().center()));
                  },
                  {"15.03.2022"},
                  QDate(2022, 3, 15)},
        InputCase{"LeftDoubleClickOnTheTodayLine",
                  [](ShownWindow& w) {
                      ClickAt(w.Calendar(), w.Day(10));
                      QLabel& today = *w.Calendar().TodayLine();
                      DoubleClickAt(today, today.mapTo(today.window(), today.rect().center()));
                  },
                  {"15.03.2022"},
                  QDate(2022, 3, 15)},
        InputCase{"TwoLeftDoubleClicks",
                  [](ShownWindow& w) {
                      DoubleClickAt(w.Calendar(), w.Day(10));
                      ProcessEventsFor(50ms);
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
    Reply slow;
    slow.Pause(300ms).Send("HTTP/1.0 200 OK\r\n\r\n" + OneRate("31,0000"));
    ScriptedServer server({Reply::Ok(OneRate("30,4120")), slow});
    QtServices services;
    BoxCloser closer;
    ShownWindow window(server, services);
    ASSERT_TRUE(window.exposed);

    TNMHTTP& http = window.form->NMHTTP1;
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
    closer.onOpen = [&](const SeenBox&) {
        headlineAtBox.push_back(Utf8(window.form->StaticText1.Caption()));
    };

    DoubleClickAt(window.Calendar(), window.Day(10));
    ASSERT_TRUE(WaitUntil([&] { return server.WaitUntilDone(0ms); }));
    ASSERT_TRUE(WaitUntil([&] { return window.form->StringGrid1.Cell(4, 1) == "31,0000"; }));

    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].text, QStringLiteral("Курсы валют не загружены!"));
    // The box showed while the first run still waited.
    EXPECT_EQ(headlineAtBox, std::vector<std::string>{
                                 "Курсы конвертируемых валют, установленные ЦБ на 15.03.2022 г."});
    EXPECT_EQ(server.Connections(), 2u);
    EXPECT_EQ(RequestedDays(server, 1), std::vector<std::string>{"10.03.2022"});
    EXPECT_EQ(Utf8(window.form->StaticText1.Caption()),
              "Курсы конвертируемых валют, установленные ЦБ на 10.03.2022 г.");
    EXPECT_EQ(window.Calendar().Calendar()->selectedDate(), QDate(2022, 3, 11));
    EXPECT_EQ(services.Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CalendarDuringALoad, ClosingWaitsForTheLoadToReturn) {
    Reply slow;
    slow.Pause(200ms).Send("HTTP/1.0 200 OK\r\n\r\n" + OneRate("31,0000"));
    ScriptedServer server({Reply::Ok(OneRate("30,4120")), slow});
    RecordingServices services;
    ShownWindow window(server, services);
    ASSERT_TRUE(window.exposed);

    TNMHTTP& http = window.form->NMHTTP1;
    auto wait = http.OnWait;
    bool closed = false;
    bool visibleAfterClose = false;
    http.OnWait = [&] {
        if (!closed) {
            closed = true;
            window.form->close();
            visibleAfterClose = window.form->isVisible();
        }
        wait();
    };

    DoubleClickAt(window.Calendar(), window.Day(10));
    ASSERT_TRUE(WaitUntil([&] { return closed; }));
    EXPECT_TRUE(visibleAfterClose);
    ASSERT_TRUE(WaitUntil([&] { return !window.form->isVisible(); }));
    EXPECT_EQ(window.form->StringGrid1.Cell(4, 1), "31,0000");
    EXPECT_TRUE(services.Boxes().empty());
}

}  // namespace
}  // namespace kursy::test
