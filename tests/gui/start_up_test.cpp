/*
 * Covers what happens before and just after the main window first shows. CreateForm loads the
 * start-up day's rates, sizes the columns and sets the calendar's limits, all before show. Without
 * a server, a single message box appears before the window, which then shows the initial headline
 * over an empty grid. The file also checks that the caption differs from the task-bar name, and
 * how the first selectable day and the headline's date appear under several date formats and under
 * a clock set before 1992.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "app/application.h"
#include "platform/ui/qt_services.h"
#include "tests/gui/gui_support.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_server.h"

namespace kursy::test {
namespace {

const TDateTime kStartUp{EncodeDate(2022, 3, 15).Value + 0.4375};  // 15.03.2022 10:30
// Shown whenever no load has succeeded, whatever the clock says.
const char* const kInitialHeadline =
    "Курсы конвертируемых валют, установленные ЦБ на 21.06.2003 г.";
const char* const kHeader[] = {"Цифр. код", "Букв. код", "Единиц", "Валюта", "Курс"};

// The title is set before CreateForm because the start-up box takes its caption from it.
std::unique_ptr<TForm1> StartUp(TApplication& application, FormEnvironment environment) {
    application.SetTitle(Ansi("Курсы валют"));
    return application.CreateForm(std::move(environment));
}

// fromRow 0 includes the header row in the check, and 1 skips it.
bool EveryCellEmpty(const TStringGrid& grid, int fromRow) {
    for (int row = fromRow; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (!grid.Cell(col, row).empty()) return false;
        }
    }
    return true;
}

TEST(StartUp, LoadsTodayAndLaysOutTheColumnsBeforeTheWindowShows) {
    auto server =
        ScriptedServer::Repeating(Reply::Ok(Fixture("daily_2022-03-15_cp1251_oneline.xml")));
    TempFolder folder;
    RecordingServices services;
    TApplication application(services);
    auto form = StartUp(application, TestEnvironment(server.Port(), folder, kStartUp));

    // The load has already happened inside CreateForm while the window is still hidden.
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(RequestedDay(server.Requests()[0]), "15.03.2022");
    EXPECT_TRUE(services.Boxes().empty());
    EXPECT_EQ(Utf8(form->StaticText1.Caption()),
              "Курсы конвертируемых валют, установленные ЦБ на 15.03.2022 г.");
    // One header row plus 34 currency rows.
    EXPECT_EQ(form->StringGrid1.RowCount(), 35);
    EXPECT_EQ(form->StringGrid1.FixedRows(), 1);
    // The 34 rows need the vertical scroll bar: 791 - 2 (border) - 17 = 772.
    EXPECT_EQ(ColWidths(form->StringGrid1), (std::vector<int>{77, 77, 77, 455, 77}));

    const TMonthCalendar& calendar = form->MonthCalendar1;
    EXPECT_EQ(calendar.MinDate(), EncodeDate(1992, 7, 1));
    // The maximum is the start-up moment plus one day: 15.03.2022 10:30 gives 16.03.2022 10:30,
    // which the widget shows as 16.03.2022.
    EXPECT_EQ(calendar.MaxDate().Value, kStartUp.Value + 1);
    EXPECT_EQ(calendar.Date(), kStartUp);
    const TodayCalendar& shown = *form->MonthCalendar1View->Calendar();
    EXPECT_EQ(shown.minimumDate(), QDate(1992, 7, 1));
    EXPECT_EQ(shown.maximumDate(), QDate(2022, 3, 16));
    EXPECT_EQ(shown.selectedDate(), QDate(2022, 3, 15));

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QHeaderView& header = *form->StringGrid1View->horizontalHeader();
    EXPECT_TRUE(header.isVisible());
    EXPECT_EQ(header.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Валюта"));
}

// BoxCloser exists before StartUp, so its timer is already running when the box opens inside
// CreateForm.
TEST(StartUp, WithoutServerShowsTheMessageAloneThenTheWindow) {
    TempFolder folder;
    QtServices services;
    TApplication application(services);
    BoxCloser closer;
    auto form = StartUp(application, TestEnvironment(ClosedLoopbackPort(), folder, kStartUp));

    ASSERT_EQ(closer.Boxes().size(), 1u);
    const SeenBox& box = closer.Boxes()[0];
    EXPECT_EQ(box.caption, QStringLiteral("Курсы валют"));
    EXPECT_EQ(box.text, QStringLiteral("Курсы валют не загружены!"));
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(box.defaultButton, QStringLiteral("OK"));
    EXPECT_EQ(box.escapeButton, QStringLiteral("OK"));
    // No window other than the box was visible when it opened, so the box came before the main
    // window.
    EXPECT_FALSE(box.otherWindowShown);

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(Utf8(form->StaticText1.Caption()), kInitialHeadline);
    EXPECT_EQ(form->StaticText1View->text().toStdString(), kInitialHeadline);
    const TStringGrid& grid = form->StringGrid1;
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(Utf8(grid.Cell(col, 0)), kHeader[col]);
        EXPECT_EQ(form->StringGrid1View->model()->headerData(col, Qt::Horizontal).toString(),
                  QString::fromUtf8(kHeader[col]));
    }
    EXPECT_TRUE(EveryCellEmpty(grid, 1));
    // The grid's fixed header row is served as header data rather than as a model row, so 5 grid
    // rows give 4 model rows.
    EXPECT_EQ(form->StringGrid1View->model()->rowCount(), 4);
    // The busy cursor has ended after the failed load.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(StartUp, CaptionAndTaskBarNameDiffer) {
    TempFolder folder;
    QtServices services;
    TApplication application(services);
    BoxCloser closer;
    auto form = StartUp(application, TestEnvironment(ClosedLoopbackPort(), folder, kStartUp));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Курсы валют ЦБ"));
    EXPECT_EQ(form->windowIconText(), QStringLiteral("Курсы валют"));
    EXPECT_EQ(services.Title(), QStringLiteral("Курсы валют"));
}

struct PatternCase {
    const char* name;
    RegionalSettings settings;
    TDateTime now;
    const char* failure;   // text of the default error box, or nullptr
    const char* headline;  // date text of the start-up day in the headline; nullptr: no load
};

class FirstSelectableDay : public testing::TestWithParam<PatternCase> {};

TEST_P(FirstSelectableDay, IsTheFirstOfJuly1992InEveryFormat) {
    const PatternCase& c = GetParam();
    // A one-row rates document, so a successful load gives a header row plus one data row.
    auto server = ScriptedServer::Repeating(
        Reply::Ok(RatesDocument({{"840", "USD", "1", "Доллар США", "30,4120"}})));
    TempFolder folder;
    QtServices services;
    TApplication application(services);
    BoxCloser closer;
    auto form = StartUp(application, TestEnvironment(server.Port(), folder, c.now, c.settings));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    const TodayCalendar& shown = *form->MonthCalendar1View->Calendar();
    if (c.failure == nullptr) {
        EXPECT_TRUE(closer.Boxes().empty());
        EXPECT_EQ(form->MonthCalendar1.MinDate(), EncodeDate(1992, 7, 1));
        EXPECT_EQ(shown.minimumDate(), QDate(1992, 7, 1));
    } else {
        ASSERT_EQ(closer.Boxes().size(), 1u);
        const SeenBox& box = closer.Boxes()[0];
        EXPECT_EQ(box.caption, QStringLiteral("Курсы валют"));
        EXPECT_EQ(box.text.toStdString(), c.failure);
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
        EXPECT_FALSE(box.otherWindowShown);
        // After the failure the minimum is left at zero, and the widget's minimum lies before
        // 1900.
        EXPECT_EQ(form->MonthCalendar1.MinDate().Value, 0);
        EXPECT_LT(shown.minimumDate(), QDate(1900, 1, 1));
    }

    if (c.headline == nullptr) {
        // No load was attempted, so the server never saw a connection.
        EXPECT_EQ(server.Connections(), 0u);
        EXPECT_EQ(Utf8(form->StaticText1.Caption()), kInitialHeadline);
        EXPECT_EQ(form->StringGrid1.RowCount(), 5);
        EXPECT_TRUE(EveryCellEmpty(form->StringGrid1, 0));
    } else {
        // The bank gets the day as it reads it; the headline shows it in the user's format.
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(RequestedDay(server.Requests()[0]), "15.03.2022");
        EXPECT_EQ(
            Utf8(form->StaticText1.Caption()),
            std::string("Курсы конвертируемых валют, установленные ЦБ на ") + c.headline + " г.");
        EXPECT_EQ(form->StringGrid1.RowCount(), 2);
    }
}

// A clock set before the first selectable day, 01.07.1992.
const TDateTime kBefore1992{EncodeDate(1990, 5, 20).Value + 0.5};

// Each settings pair gives the date pattern and its separator, and the separator replaces the
// slash; Dash, for example, turns dd/MM/yyyy into 15-03-2022. In ClockBefore1992 the maximum is
// the clock plus one day, 21.05.1990, which lies before 01.07.1992, hence the error box and no
// load.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FirstSelectableDay,
    testing::Values(
        PatternCase{"DayFirst", RegionalSettings::Russian(), kStartUp, nullptr, "15.03.2022"},
        PatternCase{"MonthFirst", {"MM.dd.yyyy", '.'}, kStartUp, nullptr, "03.15.2022"},
        PatternCase{"Slash", {"dd/MM/yyyy", '/'}, kStartUp, nullptr, "15/03/2022"},
        PatternCase{"SlashMonthFirst", {"MM/dd/yyyy", '/'}, kStartUp, nullptr, "03/15/2022"},
        PatternCase{"Dash", {"dd/MM/yyyy", '-'}, kStartUp, nullptr, "15-03-2022"},
        PatternCase{"YearFirst", {"yyyy.MM.dd", '.'}, kStartUp, nullptr, "2022.03.15"},
        // ja_JP's "%Y年%m月%d日": letters the code page lacks, so YYYY-MM-DD, never "2022?03?15?".
        PatternCase{"JapaneseLetters",
                    RegionalSettings::FromLocaleFormat("%Y\u5E74%m\u6708%d\u65E5", "UTF-8"),
                    kStartUp, nullptr, "2022-03-15"},
        PatternCase{"ClockBefore1992", RegionalSettings::Russian(), kBefore1992,
                    "Date exceeds maximum of 21.05.1990", nullptr}),
    [](const testing::TestParamInfo<PatternCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kursy::test
