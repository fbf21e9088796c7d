/*
 * Tests TStringGrid's shape and cells: its defaults, the rules tying row count to fixed rows, how
 * texts and column widths survive resizing, and which calls fire OnShapeChanged, OnCellChanged and
 * OnColWidthChanged. A table drives the shape rules. Each row starts from a chosen pair of row
 * count and fixed rows and expects either the new pair or an EInvalidGridOperation with an exact
 * message. Notifications fire only for real changes, and each index outside the grid throws the
 * same error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/string_grid.h"

namespace kursy {
namespace {

// Gives each cell distinct text such as "2,4", so a moved or lost text shows up in a comparison.
std::string Label(int col, int row) {
    return std::to_string(col) + "," + std::to_string(row);
}

void FillEveryCell(TStringGrid& grid) {
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) grid.SetCell(col, row, Label(col, row));
    }
}

TEST(StringGrid, StartsWithFiveEmptyColumnsAndRowsAndOneFixedRow) {
    TStringGrid grid;
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(grid.ColWidth(col), 64);
        for (int row = 0; row < 5; ++row) EXPECT_EQ(grid.Cell(col, row), "");
    }
}

enum class Op { SetRowCount, SetFixedRows };

struct ShapeCase {
    const char* name;
    // The grid's rows and fixed rows before the call. wantRows and wantFixed hold them after it,
    // whether the call was refused or not.
    int rows, fixed;  // before
    Op op;
    int value;
    int wantRows, wantFixed;
    const char* error;  // nullptr: accepted
};

class GridShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(GridShape, FollowsTheRowAndFixedRowRules) {
    const ShapeCase& c = GetParam();
    TStringGrid grid;
    grid.SetFixedRows(0);
    grid.SetRowCount(c.rows);
    grid.SetFixedRows(c.fixed);
    int notified = 0;
    // Attached after setup, so only the call under test is counted.
    grid.OnShapeChanged = [&] { ++notified; };

    if (c.error != nullptr) {
        try {
            if (c.op == Op::SetRowCount) grid.SetRowCount(c.value);
            if (c.op == Op::SetFixedRows) grid.SetFixedRows(c.value);
            FAIL() << "accepted";
        } catch (const EInvalidGridOperation& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    } else if (c.op == Op::SetRowCount) {
        grid.SetRowCount(c.value);
    } else {
        grid.SetFixedRows(c.value);
    }

    EXPECT_EQ(grid.RowCount(), c.wantRows);
    EXPECT_EQ(grid.FixedRows(), c.wantFixed);
    // One notification when the row count, the fixed rows or both change, and none when neither
    // does.
    bool changed = c.wantRows != c.rows || c.wantFixed != c.fixed;
    EXPECT_EQ(notified, changed ? 1 : 0);
}

constexpr const char* kOutOfRange = "Grid index out of range";
constexpr const char* kTooBig = "Fixed row count must be less than row count";

// Row counts below 1 become 1. Fixed rows must stay below the row count, so shrinking to 3 rows
// with 3 fixed leaves 2 fixed, while asking for as many fixed rows as rows is refused. A negative
// fixed count is refused as out of range, even on a one-row grid.
INSTANTIATE_TEST_SUITE_P(
    Rules, GridShape,
    testing::Values(
        ShapeCase{"FewerRowsKeepFixed", 5, 1, Op::SetRowCount, 3, 3, 1, nullptr},
        ShapeCase{"MoreRows", 5, 1, Op::SetRowCount, 30, 30, 1, nullptr},
        ShapeCase{"SameRowCountDoesNothing", 2, 1, Op::SetRowCount, 2, 2, 1, nullptr},
        ShapeCase{"OneRowBringsFixedDown", 5, 1, Op::SetRowCount, 1, 1, 0, nullptr},
        ShapeCase{"ZeroRowsCountAsOne", 5, 1, Op::SetRowCount, 0, 1, 0, nullptr},
        ShapeCase{"NegativeRowsCountAsOne", 5, 1, Op::SetRowCount, -7, 1, 0, nullptr},
        ShapeCase{"ZeroRowsOnOneRowDoesNothing", 1, 0, Op::SetRowCount, 0, 1, 0, nullptr},
        ShapeCase{"RowsEqualToFixed", 5, 3, Op::SetRowCount, 3, 3, 2, nullptr},
        ShapeCase{"RowsOneAboveFixed", 5, 3, Op::SetRowCount, 4, 4, 3, nullptr},
        ShapeCase{"FixedUpToRowsLessOne", 5, 1, Op::SetFixedRows, 4, 5, 4, nullptr},
        ShapeCase{"FixedToZero", 5, 1, Op::SetFixedRows, 0, 5, 0, nullptr},
        ShapeCase{"SameFixedDoesNothing", 5, 1, Op::SetFixedRows, 1, 5, 1, nullptr},
        ShapeCase{"FixedEqualToRows", 5, 1, Op::SetFixedRows, 5, 5, 1, kTooBig},
        ShapeCase{"FixedOneOnOneRow", 1, 0, Op::SetFixedRows, 1, 1, 0, kTooBig},
        ShapeCase{"NegativeFixed", 5, 1, Op::SetFixedRows, -1, 5, 1, kOutOfRange},
        ShapeCase{"NegativeFixedTestedFirst", 1, 0, Op::SetFixedRows, -1, 1, 0, kOutOfRange}),
    [](const testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

// Shrinking to 2 rows and growing back to 4 keeps rows 0 and 1, but rows 2 and 3 come back empty
// rather than with their old text.
TEST(StringGrid, KeptRowsKeepTheirTextsAndNewRowsAreEmpty) {
    TStringGrid grid;
    FillEveryCell(grid);
    grid.SetRowCount(2);
    grid.SetRowCount(4);
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(grid.Cell(col, 0), Label(col, 0));
        EXPECT_EQ(grid.Cell(col, 1), Label(col, 1));
        EXPECT_EQ(grid.Cell(col, 2), "");
        EXPECT_EQ(grid.Cell(col, 3), "");
    }
}

TEST(StringGrid, EmptyingAColumnClearsEveryRowOfItAndNothingElse) {
    TStringGrid grid;
    grid.SetRowCount(7);
    FillEveryCell(grid);
    grid.SetCell(2, 4, "");
    std::vector<std::pair<int, int>> changed;
    grid.OnCellChanged = [&](int col, int row) { changed.emplace_back(col, row); };
    int shapes = 0;
    grid.OnShapeChanged = [&] { ++shapes; };

    // Clears column 2 in all 7 rows, the fixed row 0 included. Each cell that held text is
    // reported in row order, and the shape is left alone.
    grid.EmptyColumn(2);

    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
            EXPECT_EQ(grid.Cell(col, row), col == 2 ? "" : Label(col, row)) << Label(col, row);
        }
    }
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(shapes, 0);
    // The cell that was empty already is not reported.
    EXPECT_THAT(changed, testing::ElementsAre(std::pair(2, 0), std::pair(2, 1), std::pair(2, 2),
                                              std::pair(2, 3), std::pair(2, 5), std::pair(2, 6)));
}

TEST(StringGrid, WritingACellChangesOnlyThatCellAndReportsOnlyRealChanges) {
    TStringGrid grid;
    std::vector<std::pair<int, int>> changed;
    grid.OnCellChanged = [&](int col, int row) { changed.emplace_back(col, row); };

    // Text is kept exactly, spaces and comma included. The repeated write changes nothing and so
    // reports nothing.
    grid.SetCell(3, 4, " 12,34 ");
    grid.SetCell(3, 4, " 12,34 ");

    EXPECT_EQ(grid.Cell(3, 4), " 12,34 ");
    EXPECT_THAT(changed, testing::ElementsAre(std::pair(3, 4)));
    int texts = 0;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) texts += grid.Cell(col, row).empty() ? 0 : 1;
    }
    EXPECT_EQ(texts, 1);
}

TEST(StringGrid, RefusesIndexesOutsideTheGrid) {
    TStringGrid grid;
    // Valid indexes run from 0 to count minus 1, so 5 is past the default 5 columns and 5 rows.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Cell col", [&] { (void)grid.Cell(5, 0); }},
        {"Cell row", [&] { (void)grid.Cell(0, 5); }},
        {"Cell negative", [&] { (void)grid.Cell(-1, 0); }},
        {"SetCell", [&] { grid.SetCell(0, 5, "x"); }},
        {"EmptyColumn", [&] { grid.EmptyColumn(5); }},
        {"ColWidth", [&] { (void)grid.ColWidth(5); }},
        {"SetColWidth", [&] { grid.SetColWidth(-1, 10); }},
    };
    // ADD_FAILURE does not stop the test, so every call is tried even after one is accepted.
    for (const auto& [name, call] : calls) {
        try {
            call();
            ADD_FAILURE() << name << " accepted";
        } catch (const EInvalidGridOperation& e) {
            EXPECT_STREQ(e.what(), "Grid index out of range") << name;
        }
    }
}

TEST(StringGrid, KeepsColumnWidthsAsGivenAndReportsOnlyRealChanges) {
    TStringGrid grid;
    std::vector<int> changed;
    grid.OnColWidthChanged = [&](int col) { changed.push_back(col); };

    // Widths are stored as given, even negative or zero. Writing 64 to column 2, which is already
    // 64, reports nothing.
    grid.SetColWidth(0, -3);
    grid.SetColWidth(1, 0);
    grid.SetColWidth(2, 64);
    grid.SetColWidth(4, 1000);

    EXPECT_EQ(grid.ColWidth(0), -3);
    EXPECT_EQ(grid.ColWidth(1), 0);
    EXPECT_EQ(grid.ColWidth(4), 1000);
    EXPECT_THAT(changed, testing::ElementsAre(0, 1, 4));
}

TEST(StringGrid, ColumnCountKeepsTextsAndWidthsAndStartsNewColumnsAtTheDefault) {
    TStringGrid grid;
    FillEveryCell(grid);
    grid.SetColWidth(1, 7);
    // Shrinking to 2 columns drops column 2's text and width, so regrowing brings it back empty at
    // DefaultColWidth. Column 1 keeps its text and its width of 7.
    grid.SetColCount(2);
    grid.SetColCount(3);
    EXPECT_EQ(grid.Cell(1, 4), Label(1, 4));
    EXPECT_EQ(grid.Cell(2, 4), "");
    EXPECT_EQ(grid.ColWidth(1), 7);
    EXPECT_EQ(grid.ColWidth(2), grid.DefaultColWidth());
    // As with rows, a count of 0 becomes 1.
    grid.SetColCount(0);
    EXPECT_EQ(grid.ColCount(), 1);
}

}  // namespace
}  // namespace kursy
