#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "app/application.h"
#include "app/column_layout.h"
#include "tests/gui/gui_support.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_server.h"

namespace kursy::test {
namespace {

TEST(ColumnLayout, WidthsFollowTheClientWidth) {
    struct Row {
        int clientWidth;
        std::vector<int> widths;
    };
    const Row table[] = {
        {789, {78, 78, 78, 468, 78}}, {772, {77, 77, 77, 455, 77}}, {100, {10, 10, 10, 51, 10}},
        {19, {1, 1, 1, 6, 1}},        {13, {1, 1, 1, 0, 1}},        {12, {1, 1, 1, -1, 1}},
        {9, {0, 0, 0, 0, 0}},         {8, {0, 0, 0, -1, 0}},        {0, {0, 0, 0, -9, 0}},
    };
    for (const Row& row : table) {
        TStringGrid grid;
        LayOutColumns(grid, [&] { return row.clientWidth; });
        EXPECT_EQ(ColWidths(grid), row.widths) << "client width " << row.clientWidth;
    }
}

// Setting a width can change the client width (a scroll bar comes or goes): each column sees
// the width of its moment, and column 3 is computed from column 0 as stored.
TEST(ColumnLayout, ReadsTheClientWidthAnewForEachColumn) {
    TStringGrid grid;
    grid.SetColCount(3);
    int reads = 0;
    LayOutColumns(grid, [&] { return 100 + 10 * reads++; });
    EXPECT_EQ(ColWidths(grid), (std::vector<int>{10, 11, 12, 140 - 40 - 9, 13}));
}

// Rows that bring the vertical scroll bar do not re-run the layout: the columns keep the widths
// of the wider client area, with a horizontal scroll bar, until the window is resized.
TEST(ColumnLayout, KeepsTheWidthsWhenTheScrollBarComesUntilTheNextResize) {
    ScriptedServer server({Reply::Ok(RatesDocument({{"840", "USD", "1", "Доллар США", "1"}})),
                           Reply::Ok(Fixture("daily_2022-03-15_cp1251_oneline.xml"))});
    TempFolder folder;
    RecordingServices services;
    TApplication application(services);
    auto form = application.CreateForm(
        TestEnvironment(server.Port(), folder, TDateTime{EncodeDate(2022, 3, 15).Value + 0.5}));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    StringGridView& view = *form->StringGrid1View;
    EXPECT_EQ(view.ClientWidth(), 789);
    EXPECT_EQ(ColWidths(form->StringGrid1), (std::vector<int>{78, 78, 78, 468, 78}));
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());

    DoubleClickAt(*form->MonthCalendar1View,
                  DayCell(*form->MonthCalendar1View, QDate(2022, 3, 14)));
    ASSERT_TRUE(WaitUntil([&] { return form->StringGrid1.RowCount() == 35; }));
    ASSERT_TRUE(WaitUntil([&] { return view.verticalScrollBar()->isVisible(); }));
    ASSERT_TRUE(WaitUntil([&] { return view.horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(view.ClientWidth(), 772);
    EXPECT_EQ(ColWidths(form->StringGrid1), (std::vector<int>{78, 78, 78, 468, 78}));

    form->resize(801, 519);
    ASSERT_TRUE(WaitUntil([&] { return form->StringGrid1.ColWidth(3) != 468; }));
    EXPECT_EQ(ColWidths(form->StringGrid1), (std::vector<int>{78, 78, 78, 461, 78}));
    EXPECT_TRUE(WaitUntil([&] { return !view.horizontalScrollBar()->isVisible(); }));
}

}  // namespace
}  // namespace kursy::test
