/*
 * Tests the rate-dynamics window against a scripted server and recording services. Each test
 * builds a DynamicsUnderTest with a queue of replies, which the server hands out in order, and
 * opens the window, which loads the year up to the main window's day. It then drives the period
 * buttons, date fields, keys or load calls directly. It checks the requests the server saw, the
 * grid cells, the chart points, the summary and accessibility texts, the message boxes and the
 * cursor switches. Several tests hook NMHTTP1.OnWait, which runs while an exchange waits, to start
 * another load or close the window mid-exchange; each hook pumps the event loop so the wait can go
 * on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QTest>

#include "tests/gui/dynamics_support.h"
#include "tests/support/expected_request.h"

namespace kursy::test {
namespace {

// USD over the redenomination and a change of nominal: 5960 old rubles for 1, then 5,97 new
// rubles for 1, then 60 for 10. Scaled to the last nominal, 10: 59,6; 59,7; 60.
const std::vector<SeriesRow> kAcross1998 = {{"29.12.1997", "1", "5960,0000"},
                                            {"06.01.1998", "1", "5,9700"},
                                            {"10.01.1998", "10", "60,0000"}};

// Two records of the default year, 13.12.2025 to 13.12.2026.
const std::vector<SeriesRow> kYear = {{"16.12.2025", "1", "78,1000"},
                                      {"12.12.2026", "1", "104,2000"}};

// The reply to the opening request: USD from 13.12.2025 to 13.12.2026 with the given rows. Tests
// whose window opens normally queue it first.
Reply Year(const std::vector<SeriesRow>& rows = kYear) {
    return Reply::Ok(SeriesDocument("R01235", "13.12.2025", "13.12.2026", rows));
}

// Flattens the grid row by row, header included, each row's cells joined by "|" in column order;
// kYear gives "Дата|Единиц|Курс", "16.12.2025|1|78,1000", "12.12.2026|1|104,2000".
std::vector<std::string> Cells(const TStringGrid& grid) {
    std::vector<std::string> cells;
    for (int row = 0; row < grid.RowCount(); ++row) {
        std::string line;
        for (int col = 0; col < grid.ColCount(); ++col)
            line += (col > 0 ? "|" : "") + Utf8(grid.Cell(col, row));
        cells.push_back(line);
    }
    return cells;
}

// Copies the chart line's points out of Qt's list so they compare with std::vector expectations.
std::vector<QPointF> Points(const DynamicsWindow& window) {
    const QList<QPointF> points = window.Chart->Line()->points();
    return {points.begin(), points.end()};
}

// A point placed as the chart places it: the encoded day through SeriesChartView::AxisValue on x,
// the rate on y.
QPointF Point(int year, int month, int day, double rate) {
    return {SeriesChartView::AxisValue(EncodeDate(year, month, day)), rate};
}

// x must match exactly, since both sides go through AxisValue; y gets 1e-9 of slack because scaled
// rates such as 59,6 from 5960 old rubles are floating-point results.
void ExpectSamePoints(const std::vector<QPointF>& seen, const std::vector<QPointF>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].x(), expected[i].x()) << "point " << i;
        EXPECT_NEAR(seen[i].y(), expected[i].y(), 1e-9) << "point " << i;
    }
}

TEST(DynamicsWindow, OpensOnTheYearUpToTheMainWindowsDay) {
    DynamicsUnderTest t({Year()});
    ASSERT_TRUE(t.Open());
    // Opening makes one exchange only; the request writes days with slashes while the fields show
    // dots.
    ASSERT_EQ(t.server.Requests().size(), 1u);
    EXPECT_EQ(t.server.Requests()[0], SeriesRequest("R01235", "13/12/2025", "13/12/2026"));
    DynamicsWindow& w = *t.window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Динамика курса: Доллар США (USD)"));
    EXPECT_EQ(w.FromEdit->date(), QDate(2025, 12, 13));
    EXPECT_EQ(w.ToEdit->date(), QDate(2026, 12, 13));
    EXPECT_EQ(w.FromEdit->text(), QStringLiteral("13.12.2025"));
    EXPECT_EQ(w.ToEdit->text(), QStringLiteral("13.12.2026"));
    EXPECT_TRUE(w.DateError->isHidden());
    // The From field's floor, 01.07.1992, is also the day the AllTime preset asks from; the To
    // field's ceiling, 14.12.2026, is one day past the main window's day.
    EXPECT_EQ(w.FromEdit->minimumDate(), QDate(1992, 7, 1));
    EXPECT_EQ(w.ToEdit->maximumDate(), QDate(2026, 12, 14));
    EXPECT_EQ(Cells(w.Table), (std::vector<std::string>{"Дата|Единиц|Курс", "16.12.2025|1|78,1000",
                                                        "12.12.2026|1|104,2000"}));
    // Only the header row is fixed, so the latest rate is table row 1.
    EXPECT_EQ(w.Table.FixedRows(), 1);
    // The keyboard starts in the table, at the latest rate.
    EXPECT_EQ(QApplication::focusWidget(), w.TableView);
    EXPECT_EQ(w.TableView->currentIndex().row(), 1);
    // The exchange ran under the busy cursor.
    EXPECT_EQ(t.services.Cursors(), (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_TRUE(t.services.Boxes().empty());
}

// One case of the parametrized period test: its name, the action done on the opened window, and
// the days the second request must carry.
struct Preset {
    const char* name;
    std::function<void(DynamicsWindow&)> ask;
    const char* from;  // as the request names it
    const char* to;
};

// The period buttons go 0 month, 1 quarter, 2 year, 3 five years, 4 all time. Each counts back
// from the To day 13.12.2026, so the month gives 13/11/2026 and five years gives 13/12/2021.
const Preset kPresets[] = {
    {"Month", [](DynamicsWindow& w) { QTest::mouseClick(w.PeriodButtons[0], Qt::LeftButton); },
     "13/11/2026", "13/12/2026"},
    {"Quarter", [](DynamicsWindow& w) { QTest::mouseClick(w.PeriodButtons[1], Qt::LeftButton); },
     "13/09/2026", "13/12/2026"},
    {"FiveYears", [](DynamicsWindow& w) { QTest::mouseClick(w.PeriodButtons[3], Qt::LeftButton); },
     "13/12/2021", "13/12/2026"},
    {"AllTime", [](DynamicsWindow& w) { QTest::mouseClick(w.PeriodButtons[4], Qt::LeftButton); },
     "01/07/1992", "13/12/2026"},
    // The buttons count back from the "По" field's day.
    {"YearFromAnotherEnd",
     [](DynamicsWindow& w) {
         // A year back from 29.02.2024 lands on a day 2023 lacks, so the start falls to
         // 28.02.2023.
         w.ToEdit->setDate(QDate(2024, 2, 29));
         QTest::mouseClick(w.PeriodButtons[2], Qt::LeftButton);
     },
     "28/02/2023", "29/02/2024"},
    {"QuarterFromTheLastOfMay",
     [](DynamicsWindow& w) {
         // Three months back from 31.05.2026 would be 31.02, so the start falls to the last day of
         // February, 28.02.2026.
         w.ToEdit->setDate(QDate(2026, 5, 31));
         QTest::mouseClick(w.PeriodButtons[1], Qt::LeftButton);
     },
     "28/02/2026", "31/05/2026"},
    // A day typed into a field loads on Enter (more in dynamics_dates_test.cpp).
    {"FromTyped",
     [](DynamicsWindow& w) {
         w.FromEdit->setFocus();
         // Ctrl+A selects the field's whole text so the typed day replaces it rather than mixing
         // with it.
         QTest::keyClick(w.FromEdit, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(w.FromEdit, "13.12.2026");
         // With From typed as 13.12.2026 and To still 13.12.2026, the request is for a single day.
         QTest::keyClick(w.FromEdit, Qt::Key_Return);
     },
     "13/12/2026", "13/12/2026"},
    // A start after the end moves the end with it.
    {"FromAfterTo",
     [](DynamicsWindow& w) {
         w.ToEdit->setDate(QDate(2026, 1, 10));
         w.FromEdit->setDate(QDate(2026, 2, 1));
         // setDate alone does not finish editing, so the signal the field sends when the user
         // leaves it is emitted by hand.
         emit w.FromEdit->editingFinished();
     },
     "01/02/2026", "01/02/2026"},
};

// Lets gtest name a failing case by its preset name.
void PrintTo(const Preset& p, std::ostream* out) {
    *out << p.name;
}

class DynamicsPeriods : public testing::TestWithParam<Preset> {};

// Queues the opening year and then an empty reply dated with the preset's days turned from slashes
// to dots. It waits for the second request and for loading to end, however the action starts the
// load.
TEST_P(DynamicsPeriods, AskTheirRange) {
    const Preset& p = GetParam();
    auto dotted = [](std::string day) {
        for (char& c : day) c = c == '/' ? '.' : c;
        return day;
    };
    DynamicsUnderTest t(
        {Year(), Reply::Ok(SeriesDocument("R01235", dotted(p.from), dotted(p.to), {}))});
    ASSERT_TRUE(t.Open());
    p.ask(*t.window);
    ASSERT_TRUE(WaitUntil([&] { return t.server.Requests().size() == 2 && !t.window->Loading(); }));
    EXPECT_EQ(t.server.Requests()[1], SeriesRequest("R01235", p.from, p.to));
    EXPECT_TRUE(t.services.Boxes().empty());
}

// Cases are named after Preset::name, e.g. Presets/DynamicsPeriods.AskTheirRange/Month.
INSTANTIATE_TEST_SUITE_P(Presets, DynamicsPeriods, testing::ValuesIn(kPresets),
                         [](const testing::TestParamInfo<Preset>& row) { return row.param.name; });

// Opens the window on the default year, then loads 25.12.1997 to 15.01.1998 from kAcross1998, the
// second queued reply.
class DynamicsAcross1998 : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(t.Open());
        // LoadPeriod takes encoded days and returns true once the period is loaded and shown.
        ASSERT_TRUE(t.window->LoadPeriod(EncodeDate(1997, 12, 25), EncodeDate(1998, 1, 15)));
    }

    DynamicsUnderTest t{
        {Year(), Reply::Ok(SeriesDocument("R01235", "25.12.1997", "15.01.1998", kAcross1998))}};
};

// Each rate holds from its day to the next record's, the last to the period's end; all in new
// rubles for the last record's nominal.
TEST_F(DynamicsAcross1998, ChartIsAStepLineScaledToTheLastNominal) {
    const DynamicsWindow& w = *t.window;
    EXPECT_EQ(w.ChartArea->currentWidget(), w.Chart);
    // Each record gives two points, at its day and at the next record's day (the last at the
    // period's end, 15.01.1998), so every change shows as two points on one x. 5960 old rubles per
    // 1 becomes 5,96 new per 1, then 59,6 per 10.
    ExpectSamePoints(
        Points(w), {Point(1997, 12, 29, 59.6), Point(1998, 1, 6, 59.6), Point(1998, 1, 6, 59.7),
                    Point(1998, 1, 10, 59.7), Point(1998, 1, 10, 60.0), Point(1998, 1, 15, 60.0)});
    // The axis names the last record's nominal, 10, that all points were scaled to.
    EXPECT_EQ(w.Chart->RateAxis()->titleText(), QStringLiteral("руб. за 10 USD"));
    // The day axis spans the asked period, not just the records: it starts at 25.12.1997, four
    // days before the first record.
    EXPECT_EQ(w.Chart->DayAxis()->min(), SeriesChartView::AxisValue(EncodeDate(1997, 12, 25)));
    EXPECT_EQ(w.Chart->DayAxis()->max(), SeriesChartView::AxisValue(EncodeDate(1998, 1, 15)));
    EXPECT_FALSE(w.Note->isHidden());
    // Shown here because the records begin in 1997; NoteStaysHiddenAfter1998 checks the other
    // side.
    EXPECT_EQ(w.Note->text(), QStringLiteral("до 1998 г. — в деноминированных рублях (1000 : 1)"));
    // The table keeps the bank's texts.
    EXPECT_EQ(Cells(w.Table),
              (std::vector<std::string>{"Дата|Единиц|Курс", "29.12.1997|1|5960,0000",
                                        "06.01.1998|1|5,9700", "10.01.1998|10|60,0000"}));
}

// The lowest rate was set for 1 unit, which the table shows: the summary's figure for 10 says so.
TEST_F(DynamicsAcross1998, SummaryGivesLastChangeMinimumAndMaximum) {
    const DynamicsWindow& w = *t.window;
    // Change runs from the first scaled rate to the last: 60 − 59,6 = +0,4, and 0,4 / 59,6 = 0,67
    // %. Only the minimum carries the unit, for the reason given above.
    EXPECT_EQ(w.Summary->text(),
              QStringLiteral("Последний курс 60,0000 (10.01.1998), изменение +0,4000 (+0,67 %), "
                             "минимум 59,6000 руб. за 10 USD (29.12.1997), максимум 60,0000 "
                             "(10.01.1998)"));
    // The chart's description gives the range trimmed to one decimal, so 60,0 reads as 60.
    EXPECT_EQ(w.Chart->accessibleDescription(),
              QStringLiteral("Курс USD с 25.12.1997 по 15.01.1998: от 59,6 до 60"));
}

// Pointing tells the day there and the rate that held on it, a day without a record included.
TEST_F(DynamicsAcross1998, PointingShowsTheDayAndTheRateThere) {
    DynamicsWindow& w = *t.window;
    SeriesChartView& chart = *w.Chart;
    // Turns a day, at a rate of 59,8 inside the axis range, into view coordinates: from value to
    // the chart item's position, then to the scene, then to the view.
    auto at = [&](int year, int month, int day) {
        const QPointF inChart =
            chart.chart()->mapToPosition(Point(year, month, day, 59.8), chart.Line());
        return chart.mapFromScene(chart.chart()->mapToScene(inChart));
    };
    // 08.01.1998 has no record, so the 06.01 rate holds: 5,97 per 1 gives 59,7 per 10; 12.01 takes
    // the 10.01 record's 60.
    EXPECT_EQ(chart.TextAt(at(1998, 1, 8)), QStringLiteral("08.01.1998: 59,7000 руб. за 10 USD"));
    EXPECT_EQ(chart.TextAt(at(1998, 1, 12)), QStringLiteral("12.01.1998: 60,0000 руб. за 10 USD"));
    // Before the first record no rate is known.
    EXPECT_EQ(chart.TextAt(at(1997, 12, 27)), QString());
    // A real pointer move arrives through the event loop, so PointerText is awaited rather than
    // read at once.
    QTest::mouseMove(&chart, at(1997, 12, 30));
    EXPECT_TRUE(WaitUntil([&] {
        return chart.PointerText() == QStringLiteral("30.12.1997: 59,6000 руб. за 10 USD");
    })) << chart.PointerText().toStdString();
}

// Within one nominal there is no scaling: change 104,2 − 78,1 = 26,1, and 26,1 / 78,1 = 33,42 %;
// the axis reads per 1 USD.
TEST(DynamicsWindow, NoteStaysHiddenAfter1998) {
    DynamicsUnderTest t({Year()});
    ASSERT_TRUE(t.Open());
    EXPECT_TRUE(t.window->Note->isHidden());
    EXPECT_EQ(t.window->Chart->RateAxis()->titleText(), QStringLiteral("руб. за 1 USD"));
    EXPECT_EQ(t.window->Summary->text(),
              QStringLiteral("Последний курс 104,2000 (12.12.2026), изменение +26,1000 (+33,42 %), "
                             "минимум 78,1000 (16.12.2025), максимум 104,2000 (12.12.2026)"));
    EXPECT_EQ(t.window->Chart->accessibleDescription(),
              QStringLiteral("Курс USD с 13.12.2025 по 13.12.2026: от 78,1 до 104,2"));
}

// An empty but successful answer is not a failure: no box, EmptyText replaces the chart, the table
// keeps only its header, and Save is off.
TEST(DynamicsWindow, EmptyPeriodSaysSoInTheChartsPlace) {
    DynamicsUnderTest t({Reply::Ok(SeriesDocument("R01235", "13.12.2025", "13.12.2026", {}))});
    ASSERT_TRUE(t.Open());
    const DynamicsWindow& w = *t.window;
    EXPECT_EQ(w.ChartArea->currentWidget(), w.EmptyText);
    EXPECT_TRUE(w.EmptyText->isVisible());
    EXPECT_EQ(w.EmptyText->text(), QStringLiteral("За этот период курсов нет"));
    EXPECT_EQ(Cells(w.Table), std::vector<std::string>{"Дата|Единиц|Курс"});
    EXPECT_FALSE(w.SaveButton->isEnabled());
    EXPECT_TRUE(t.services.Boxes().empty());
}

// A failed load says so in a plain box and leaves everything as it was; another period then loads.
TEST(DynamicsWindow, FailureKeepsWhatWasShown) {
    // Replies in order: the opening year, a not-found answer for the month button, then a quarter
    // with one record.
    DynamicsUnderTest t({Year(), NotFound(),
                         Reply::Ok(SeriesDocument("R01235", "13.09.2026", "13.12.2026",
                                                  {{"12.12.2026", "1", "104,2000"}}))});
    ASSERT_TRUE(t.Open());
    DynamicsWindow& w = *t.window;
    // Snapshot of what the year load showed, to compare after the failed load.
    const std::vector<QPointF> points = Points(w);
    const std::vector<std::string> cells = Cells(w.Table);
    const QString summary = w.Summary->text();

    QTest::mouseClick(w.PeriodButtons[0], Qt::LeftButton);
    // Exactly one plain message, in the ANSI form the services record.
    EXPECT_EQ(t.services.Boxes(), std::vector<ServiceEvent>{
                                      ServiceEvent::Message(Ansi("Динамика курса не загружена!"))});
    ExpectSamePoints(Points(w), points);
    EXPECT_EQ(Cells(w.Table), cells);
    EXPECT_EQ(w.Summary->text(), summary);
    // The fields go back to the shown period rather than keeping the month the button put in.
    EXPECT_EQ(w.FromEdit->date(), QDate(2025, 12, 13));
    EXPECT_EQ(w.ToEdit->date(), QDate(2026, 12, 13));
    EXPECT_TRUE(w.isVisible());

    // The quarter then loads normally, and no second box appears.
    QTest::mouseClick(w.PeriodButtons[1], Qt::LeftButton);
    EXPECT_EQ(t.services.Boxes().size(), 1u);
    EXPECT_EQ(Cells(w.Table),
              (std::vector<std::string>{"Дата|Единиц|Курс", "12.12.2026|1|104,2000"}));
    EXPECT_EQ(w.FromEdit->date(), QDate(2026, 9, 13));
}

// The table copies as the main grid does: tab-separated text and an HTML table.
TEST(DynamicsWindow, TableCopiesTextAndHtml) {
    DynamicsUnderTest t({Year()});
    ASSERT_TRUE(t.Open());
    StringGridView& table = *t.window->TableView;
    // Select all and copy give only the data rows, tab-separated, lines joined by "\n" with no
    // trailing one; the fixed header row is left out.
    QTest::keySequence(&table, QKeySequence::SelectAll);
    QTest::keySequence(&table, QKeySequence::Copy);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("16.12.2025\t1\t78,1000\n12.12.2026\t1\t104,2000"));

    // The copy-table action adds the caption line and the header row before the data.
    table.CopyTableAction()->trigger();
    data = QGuiApplication::clipboard()->mimeData();
    // Under what it is, as kursy-cli heads a series.
    EXPECT_EQ(
        data->text(),
        QStringLiteral("Динамика курса: Доллар США (USD), 13.12.2025 — 13.12.2026\n"
                       "Дата\tЕдиниц\tКурс\n16.12.2025\t1\t78,1000\n12.12.2026\t1\t104,2000"));
    EXPECT_TRUE(data->html().contains(QStringLiteral(
        "<caption>Динамика курса: Доллар США (USD), 13.12.2025 — 13.12.2026</caption>")))
        << data->html().toStdString();
    // The header row goes into th cells, the data into td cells, one row per line.
    EXPECT_TRUE(data->html().contains(
        QStringLiteral("<tr><th>Дата</th><th>Единиц</th><th>Курс</th></tr>\n"
                       "<tr><td>16.12.2025</td><td>1</td><td>78,1000</td></tr>\n")))
        << data->html().toStdString();
}

// A currency the list gives no letter code is written with its ID, as kursy-cli writes it.
TEST(DynamicsWindow, NamesACurrencyWithoutALetterCodeByItsId) {
    DynamicsUnderTest t({Year()});
    // Replaces the window DynamicsUnderTest built with one whose letter code is empty, then loads
    // it directly with LoadFirst.
    t.window = std::make_unique<DynamicsWindow>(
        DynamicsRequest{"R01235", "", Ansi("Доллар США"), EncodeDate(2026, 12, 13)}, t.environment,
        t.mainClient, t.services);
    ASSERT_TRUE(t.window->LoadFirst());
    EXPECT_EQ(t.window->windowTitle(), QStringLiteral("Динамика курса: Доллар США (R01235)"));
    t.window->TableView->CopyTableAction()->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("Динамика курса: Доллар США (R01235), 13.12.2025 — 13.12.2026\n")))
        << QGuiApplication::clipboard()->text().toStdString();
}

// The window's own client carries the main client's proxy settings: the request goes to the
// proxy, naming the bank.
TEST(DynamicsWindow, AsksThroughTheMainClientsProxy) {
    ScriptedServer proxy({Year()});
    TempFolder folder;
    RecordingServices services;
    TNMHTTP mainClient;
    mainClient.Proxy = "127.0.0.1";
    mainClient.ProxyPort = proxy.Port();
    FormEnvironment environment = TestEnvironment(proxy.Port(), folder, DynamicsNow());
    environment.RatesHost = kRatesHost;
    DynamicsWindow window({"R01235", "USD", Ansi("Доллар США"), EncodeDate(2026, 12, 13)},
                          environment, mainClient, services);
    ASSERT_TRUE(window.LoadFirst());
    EXPECT_EQ(
        proxy.Requests(),
        std::vector<std::string>{ProxiedRequest(
            "http://www.cbr.ru" + SeriesPath("R01235", "13/12/2025", "13/12/2026"), "www.cbr.ru")});
}

// A slow load in one window and a load in another inside its wait: both show their series.
TEST(DynamicsWindow, LoadsInTwoWindowsLeaveEachOtherAlone) {
    // A 300 ms pause before the year reply keeps window a's exchange waiting long enough for its
    // OnWait to run.
    Reply slow;
    slow.Pause(std::chrono::milliseconds(300));
    for (const Reply::Step& step : Year().steps) slow.steps.push_back(step);
    DynamicsUnderTest a({slow});
    DynamicsUnderTest b({Reply::Ok(SeriesDocument("R01239", "13.12.2025", "13.12.2026",
                                                  {{"14.12.2025", "1", "80,0000"}}))},
                        "R01239");
    bool started = false;
    bool otherLoaded = false;
    // On a's first wait, b's whole load runs inside it; started keeps later waits from starting b
    // again.
    a.window->NMHTTP1.OnWait = [&] {
        if (!started) {
            started = true;
            otherLoaded = b.window->LoadFirst();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    EXPECT_TRUE(a.window->LoadFirst());
    EXPECT_TRUE(otherLoaded);
    // Each window shows only its own answer: 2 records from kYear for a, the one R01239 record for
    // b.
    EXPECT_EQ(a.window->Shown().Records.size(), 2u);
    EXPECT_EQ(b.window->Shown().Records.size(), 1u);
    EXPECT_TRUE(a.services.Boxes().empty());
    EXPECT_TRUE(b.services.Boxes().empty());
}

// An answer that would take long to come whole: a byte every few milliseconds.
Reply Dripping(const std::string& document) {
    return Reply().SendInPieces("HTTP/1.0 200 OK\r\n\r\n" + document, {1},
                                std::chrono::milliseconds(5));
}

// A newer period ends the load in flight: its connection is closed (the server sees it), the
// old answer is never shown, and only the latest period asked follows.
TEST(DynamicsWindow, NewerPeriodEndsTheLoadInFlight) {
    // Replies in order: the year, the dripping month, then an empty all-time reply. Quarter gets
    // none because it never reaches the server.
    DynamicsUnderTest t({Year(),
                         Dripping(SeriesDocument("R01235", "13.11.2026", "13.12.2026",
                                                 {{"01.12.2026", "1", "99,0000"}})),
                         Reply::Ok(SeriesDocument("R01235", "01.07.1992", "13.12.2026", {}))});
    ASSERT_TRUE(t.Open());
    int asked = 0;
    t.window->NMHTTP1.OnWait = [&] {
        // The third wait falls inside the dripping month load; quarter and then all time are asked
        // back to back from there.
        if (++asked == 3) {
            t.window->LoadPreset(SeriesPeriod::Quarter);
            t.window->LoadPreset(SeriesPeriod::AllTime);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    t.window->LoadPreset(SeriesPeriod::Month);

    EXPECT_TRUE(t.server.WaitUntilDone());
    EXPECT_EQ(t.Periods(),
              (std::vector<std::string>{"13/12/2025..13/12/2026", "13/11/2026..13/12/2026",
                                        "01/07/1992..13/12/2026"}));
    EXPECT_TRUE(t.services.Boxes().empty());
    // What stays shown is the all-time period, with no records, and the From field agrees with it.
    EXPECT_EQ(t.window->Shown().From, EncodeDate(1992, 7, 1));
    EXPECT_TRUE(t.window->Shown().Records.empty());
    EXPECT_EQ(t.window->FromEdit->date(), QDate(1992, 7, 1));
    EXPECT_EQ(t.services.Cursor(), crDefault);
}

// Asking again for the period already on its way changes nothing.
TEST(DynamicsWindow, ThePeriodInFlightAskedAgainGoesOn) {
    // A month reply held back 200 ms, so the second month request comes while the first is still
    // waiting.
    Reply slow;
    slow.Pause(std::chrono::milliseconds(200));
    for (const Reply::Step& step :
         Reply::Ok(SeriesDocument("R01235", "13.11.2026", "13.12.2026", {})).steps)
        slow.steps.push_back(step);
    DynamicsUnderTest t({Year(), slow});
    ASSERT_TRUE(t.Open());
    int asked = 0;
    t.window->NMHTTP1.OnWait = [&] {
        if (++asked == 1) t.window->LoadPreset(SeriesPeriod::Month);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    EXPECT_TRUE(t.window->LoadPreset(SeriesPeriod::Month));
    // Two connections, the opening one and one month, show that the repeated request opened none.
    EXPECT_EQ(t.server.Connections(), 2u);
    EXPECT_EQ(t.window->Shown().From, EncodeDate(2026, 11, 13));
}

// Closed while it loads, silent peer or not: the exchange ends at once, with no message, and the
// window says it is closed before its load has returned.
TEST(DynamicsWindow, ClosingEndsItsLoadAtOnce) {
    // Hold makes the server never answer the second connection, so only closing can end that
    // exchange.
    DynamicsUnderTest t({Year(), Reply().Hold()});
    ASSERT_TRUE(t.Open());
    bool closed = false;
    bool released = false;
    QObject::connect(t.window.get(), &DynamicsWindow::Closed, [&] { closed = true; });
    QObject::connect(t.window.get(), &DynamicsWindow::Released, [&] { released = true; });
    bool closedWhileLoading = false;
    t.window->NMHTTP1.OnWait = [&] {
        // Acts once the month exchange has connected and before the window has closed.
        if (!closed && t.server.Connections() == 2) {
            QTest::keyClick(t.window->TableView, Qt::Key_Escape);
            // Closed must already have fired while Loading() is still true.
            closedWhileLoading = closed && t.window->Loading();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // The load cut short by closing reports failure.
    EXPECT_FALSE(t.window->LoadPreset(SeriesPeriod::Month));

    EXPECT_TRUE(closedWhileLoading);
    EXPECT_TRUE(t.server.WaitUntilDone());
    // Released follows Closed once the load has returned, so it is awaited.
    EXPECT_TRUE(WaitUntil([&] { return released; }));
    EXPECT_FALSE(t.window->isVisible());
    EXPECT_TRUE(t.services.Boxes().empty());
    EXPECT_EQ(t.services.Cursor(), crDefault);
}

// The list and the series of one load spend one budget of exchanges.
TEST(DynamicsWindow, TheListAndTheSeriesShareOneBudget) {
    // An empty currency ID makes the window fetch the list first: a redirect, then the list, then
    // the series would make three exchanges.
    DynamicsUnderTest t({Reply().Send("HTTP/1.0 302 Found\r\nLocation: /list\r\n\r\n"),
                         Reply::Ok(CurrencyList({{"R01235", "USD", "Доллар США", "1"}})), Year()},
                        "");
    // With two allowed, the redirect and the list use them up. The series is never asked, so the
    // server sees two connections and the load fails with the usual box.
    t.mainClient.Limits.maxExchanges = 2;
    t.window = std::make_unique<DynamicsWindow>(
        DynamicsRequest{"", "USD", Ansi("Доллар США"), EncodeDate(2026, 12, 13)}, t.environment,
        t.mainClient, t.services);
    EXPECT_FALSE(t.window->LoadFirst());
    EXPECT_EQ(t.server.Connections(), 2u);
    EXPECT_EQ(t.services.Boxes(), std::vector<ServiceEvent>{
                                      ServiceEvent::Message(Ansi("Динамика курса не загружена!"))});
}

// Escape from the table fires Closed and hides the window.
TEST(DynamicsWindow, EscapeCloses) {
    DynamicsUnderTest t({Year()});
    ASSERT_TRUE(t.Open());
    bool closed = false;
    QObject::connect(t.window.get(), &DynamicsWindow::Closed, [&] { closed = true; });
    QTest::keyClick(t.window->TableView, Qt::Key_Escape);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(t.window->isVisible());
}

// A screen reader reads the summary's figures as they are shown, after every load.
TEST(DynamicsWindow, SummaryIsReadAsShown) {
    // The second reply has one record, so after the month button the change is +0,0000 and the
    // minimum and maximum are the same rate.
    DynamicsUnderTest t({Year(), Reply::Ok(SeriesDocument("R01235", "13.11.2026", "13.12.2026",
                                                          {{"12.12.2026", "1", "104,2000"}}))});
    ASSERT_TRUE(t.Open());
    const QLabel& summary = *t.window->Summary;
    auto description = [&] {
        return QAccessible::queryAccessibleInterface(t.window->Summary)
            ->text(QAccessible::Description);
    };
    // The accessible description follows the label's text, checked again after a new load.
    EXPECT_EQ(description(), summary.text());
    EXPECT_TRUE(description().startsWith(QStringLiteral("Последний курс 104,2000 (12.12.2026)")));

    QTest::mouseClick(t.window->PeriodButtons[0], Qt::LeftButton);
    EXPECT_EQ(summary.text(),
              QStringLiteral("Последний курс 104,2000 (12.12.2026), изменение +0,0000 (+0,00 %), "
                             "минимум 104,2000 (12.12.2026), максимум 104,2000 (12.12.2026)"));
    EXPECT_EQ(description(), summary.text());
}

// What a screen reader is told of each part, and Tab reaches every one.
TEST(DynamicsWindow, PartsHaveRussianNamesAndTabReachesThem) {
    DynamicsUnderTest t({Year()});
    ASSERT_TRUE(t.Open());
    DynamicsWindow& w = *t.window;
    // Expected accessible names; the window's name is its title.
    const std::pair<QWidget*, QString> parts[] = {
        {&w, QStringLiteral("Динамика курса: Доллар США (USD)")},
        {w.PeriodButtons[0], QStringLiteral("Период: Месяц")},
        {w.PeriodButtons[1], QStringLiteral("Период: Квартал")},
        {w.PeriodButtons[2], QStringLiteral("Период: Год")},
        {w.PeriodButtons[3], QStringLiteral("Период: 5 лет")},
        {w.PeriodButtons[4], QStringLiteral("Период: Всё время")},
        {w.FromEdit, QStringLiteral("Начало периода")},
        {w.ToEdit, QStringLiteral("Конец периода")},
        {w.Chart, QStringLiteral("График курса")},
        {w.Summary, QStringLiteral("Итоги периода")},
        {w.TableView, QStringLiteral("Курсы за период")},
        {w.SaveButton, QStringLiteral("Сохранить график в файл PNG")},
    };
    for (const auto& [widget, name] : parts) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(face, nullptr) << widget->objectName().toStdString();
        EXPECT_EQ(face->text(QAccessible::Name), name) << widget->objectName().toStdString();
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&w)->role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.Chart)->text(QAccessible::Description),
              QStringLiteral("Курс USD с 13.12.2025 по 13.12.2026: от 78,1 до 104,2"));

    // Starts at the first period button and presses Tab 40 times, well above the 11 parts, noting
    // each widget that takes focus; then every part but the window must have been reached.
    std::set<QWidget*> reached;
    w.PeriodButtons[0]->setFocus();
    for (int i = 0; i < 40; ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (const auto& [widget, name] : parts) {
        if (widget != &w) {
            EXPECT_TRUE(reached.count(widget)) << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace kursy::test
