/*
 * Checks that StringGridView, a Qt table view over a TStringGrid, follows the grid as it changes.
 * A fixed row 0 becomes the horizontal header, and column widths become section widths or hidden
 * columns. The user cannot edit, resize or move anything, wide text is clipped at the cell's edge,
 * and scrolling always leaves whole rows and columns at the top left. Each fixture owns the grid
 * and builds the view on it, so calls on the grid after show() are what the view must track.
 * SetCell takes the column first, then the row.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "platform/ui/string_grid_view.h"
#include "tests/gui/gui_support.h"

namespace kursy::test {
namespace {

// Reads a cell's display text through the model, which is the text the view paints.
QString Shown(const QAbstractItemModel& model, int row, int col) {
    return model.data(model.index(row, col)).toString();
}

class GridView : public testing::Test {
  protected:
    // Grid column 0 gets one text in row 0 and another in row 1, so with one fixed row the header
    // shows the first and model row 0 shows the second.
    GridView() : view(grid) {
        view.resize(400, 200);
        grid.SetCell(0, 0, Ansi("Цифр. код"));
        grid.SetCell(0, 1, "840");
        view.show();
    }

    TStringGrid grid;
    StringGridView view;
};

TEST_F(GridView, AFixedRowZeroIsTheHeader) {
    ASSERT_EQ(grid.FixedRows(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(view.horizontalHeader()->isVisible());
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Цифр. код"));
    // The model has the grid's rows less the fixed ones: the default five less one gives four.
    EXPECT_EQ(view.model()->rowCount(), 4);
    EXPECT_EQ(Shown(*view.model(), 0, 0), QStringLiteral("840"));

    // A change to a fixed-row cell after show() must reach the header at once.
    grid.SetCell(1, 0, "X");
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("X"));
}

TEST_F(GridView, WithoutFixedRowsRowZeroIsAnOrdinaryRow) {
    grid.SetFixedRows(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.horizontalHeader()->isVisible());
    // With no fixed rows every grid row is a model row, so the header text moves down into model
    // row 0.
    EXPECT_EQ(view.model()->rowCount(), 5);
    EXPECT_EQ(Shown(*view.model(), 0, 0), QStringLiteral("Цифр. код"));
    EXPECT_EQ(Shown(*view.model(), 1, 0), QStringLiteral("840"));

    // Back to one fixed row on a three-row grid: 3 - 1 leaves two model rows.
    grid.SetRowCount(3);
    grid.SetFixedRows(1);
    EXPECT_TRUE(view.horizontalHeader()->isVisible());
    EXPECT_EQ(view.model()->rowCount(), 2);
}

// Widths exclude the line after the column; zero or less draws the column as absent.
TEST_F(GridView, ColumnWidthsOfZeroOrLessHideTheColumn) {
    // Each row holds the width given to the grid, whether column 2 should hide, and the view's
    // section width, which is the grid width plus one for the grid line: 10 gives 11 and 1 gives
    // 2.
    const struct {
        int width;
        bool hidden;
        int section;
    } table[] = {{10, false, 11}, {1, false, 2}, {0, true, 0}, {-3, true, 0}, {64, false, 65}};
    for (const auto& row : table) {
        grid.SetColWidth(2, row.width);
        EXPECT_EQ(view.isColumnHidden(2), row.hidden) << row.width;
        // A hidden column's section width is not checked.
        if (!row.hidden) {
            EXPECT_EQ(view.columnWidth(2), row.section) << row.width;
        }
    }
}

TEST_F(GridView, UserCanNeitherEditNorResizeNorMove) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QModelIndex cell = view.model()->index(0, 0);
    EXPECT_FALSE(view.model()->flags(cell).testFlag(Qt::ItemIsEditable));
    view.setCurrentIndex(cell);
    // F2 and a typed digit are the usual ways to start an edit; the grid cell must keep its text
    // and no editor widget may appear on the cell.
    QTest::keyClick(&view, Qt::Key_F2);
    QTest::keyClicks(&view, "9");
    // Grid cell (0, 1) is the one shown at model (0, 0).
    EXPECT_EQ(grid.Cell(0, 1), "840");
    EXPECT_EQ(view.indexWidget(cell), nullptr);

    for (QHeaderView* header : {view.horizontalHeader(), view.verticalHeader()}) {
        EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_FALSE(header->sectionsMovable());
        EXPECT_FALSE(header->stretchLastSection());
        EXPECT_EQ(header->minimumSectionSize(), 0);
    }
    EXPECT_EQ(view.selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_TRUE(view.showGrid());
}

TEST_F(GridView, ClientWidthIsInsideTheBorderAndTheScrollBar) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The view is 400 wide, and the client area loses one pixel of frame on each side, leaving
    // 398.
    EXPECT_EQ(view.ClientWidth(), 400 - 2);
    // A hundred rows no longer fit in 200 pixels, so the vertical scroll bar appears and its
    // extent comes off the width too.
    grid.SetRowCount(100);
    EXPECT_EQ(view.ClientWidth(), 400 - 2 - StringGridView::ScrollBarExtent);
}

// The text put in the cell, and the narrow width in pixels its column is set to.
struct CutCase {
    const char* name;
    const char* text;
    int narrowWidth;
};
// Lets gtest print a case by its name alone.
void PrintTo(const CutCase& row, std::ostream* out) {
    *out << row.name;
}

class CellText : public testing::TestWithParam<CutCase> {};

// A narrow cell shows exactly the left part of what the same cell shows when wide: the text is
// cut at the cell's edge, never shortened with "…" nor left out.
TEST_P(CellText, IsCutAtTheCellsEdge) {
    const CutCase& c = GetParam();
    TStringGrid grid;
    // Builds its own grid and view rather than using the fixture, since the cell's text comes from
    // the parameter.
    StringGridView view(grid);
    view.resize(400, 200);
    grid.SetCell(0, 0, Ansi("Цифр. код"));
    // Row 2: the cell that has the focus frame (row 1) would show it at its right edge.
    grid.SetCell(0, 2, Ansi(c.text));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // Processes pending events so the new column width is laid out, then grabs only the pixels of
    // model cell (1, 0) from the viewport.
    const auto cell = [&] {
        QCoreApplication::processEvents();
        const QRect rect = view.visualRect(view.model()->index(1, 0));
        return view.viewport()->grab(rect).toImage();
    };
    // At 300 pixels every case has room for its full text, so this image is the reference.
    grid.SetColWidth(0, 300);
    const QImage wide = cell();
    grid.SetColWidth(0, c.narrowWidth);
    const QImage narrow = cell();

    // The grabbed rectangle is exactly the column's width, with no extra pixel for the grid line.
    ASSERT_EQ(narrow.width(), c.narrowWidth);
    // The narrow image must equal the leftmost narrow.width() columns of the wide one, pixel for
    // pixel; an ellipsis or a dropped text would differ.
    EXPECT_EQ(narrow, wide.copy(0, 0, narrow.width(), narrow.height()));
    // And the cut text shows at all: the cell is not blank.
    bool inked = false;
    // Ink is any pixel that differs from the top-left one, which is taken as the background.
    for (int y = 0; y < narrow.height() && !inked; ++y) {
        for (int x = 0; x < narrow.width() && !inked; ++x)
            inked = narrow.pixel(x, y) != narrow.pixel(0, 0);
    }
    EXPECT_TRUE(inked) << "the cell is blank";
}

// Three digits in 6 pixels, three Latin letters in 12, and a long Cyrillic name in 100; each
// case's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(Widths, CellText,
                         testing::Values(CutCase{"CodeInSixPixels", "036", 6},
                                         CutCase{"LettersInTwelve", "AUD", 12},
                                         CutCase{"NameInAHundred", "Австралийский доллар", 100}),
                         [](const testing::TestParamInfo<CutCase>& row) {
                             return std::string(row.param.name);
                         });

// The grid with 40 rates under the header, too many for its height, and columns too wide for its
// width.
class ScrolledGrid : public testing::Test {
  protected:
    ScrolledGrid() : view(grid) {
        // 5 rows of 17 pixels and a part of one fit under the header.
        view.resize(300, 2 + 17 + 5 * 17 + 4 + StringGridView::ScrollBarExtent);
        // 41 rows: the header row and 40 rates, each labelled with its own row number in column 0.
        grid.SetRowCount(41);
        for (int row = 0; row < grid.RowCount(); ++row) grid.SetCell(0, row, std::to_string(row));
        // Columns are 90, 91, 92 and so on wide, so no two are alike and a scroll position that
        // fits one column may not fit the next.
        for (int col = 0; col < grid.ColCount(); ++col) grid.SetColWidth(col, 90 + col);
        view.show();
        // Stored so that each test body can assert on it.
        exposed = QTest::qWaitForWindowExposed(&view);
    }

    // The first row in view starts right under the header, the first column at the left edge.
    void ExpectWholeFirstRowAndColumn(const std::string& where) {
        QCoreApplication::processEvents();
        // rowAt(0) is the row under the viewport's top pixel; a viewport position of 0 means none
        // of it is scrolled off above, and the same holds for the column at the left.
        const int firstRow = view.rowAt(0);
        const int firstCol = view.columnAt(0);
        EXPECT_EQ(view.rowViewportPosition(firstRow), 0) << where << ": row " << firstRow;
        EXPECT_EQ(view.columnViewportPosition(firstCol), 0) << where << ": column " << firstCol;
    }

    TStringGrid grid;
    StringGridView view;
    bool exposed = false;
};

TEST_F(ScrolledGrid, ShowsOnlyWholeRowsAndColumnsAtEveryPosition) {
    ASSERT_TRUE(exposed);
    QScrollBar& rows = *view.verticalScrollBar();
    QScrollBar& cols = *view.horizontalScrollBar();
    // Both bars must have a range, or the loops below would test nothing.
    ASSERT_GT(rows.maximum(), 0);
    ASSERT_GT(cols.maximum(), 0);
    for (int value = rows.minimum(); value <= rows.maximum(); ++value) {
        rows.setValue(value);
        ExpectWholeFirstRowAndColumn("row position " + std::to_string(value));
    }
    // The horizontal bar is walked from its end back to its start.
    for (int value = cols.maximum(); value >= cols.minimum(); --value) {
        cols.setValue(value);
        ExpectWholeFirstRowAndColumn("column position " + std::to_string(value));
    }
}

struct EndCase {
    const char* name;
    // The way of reaching the last row, run on the fixture's view.
    std::function<void(StringGridView&)> toTheEnd;
};
void PrintTo(const EndCase& row, std::ostream* out) {
    *out << row.name;
}

class GridEnd : public ScrolledGrid, public testing::WithParamInterface<EndCase> {};

// However the user gets to the end, the last row is whole and so is the first one in view.
TEST_P(GridEnd, ShowsTheLastRowWholeUnderAWholeFirstRow) {
    ASSERT_TRUE(exposed);
    GetParam().toTheEnd(view);
    QCoreApplication::processEvents();
    // Whatever the way, it must land on the scroll bar's maximum.
    ASSERT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    ExpectWholeFirstRowAndColumn(GetParam().name);
    const int last = view.model()->rowCount() - 1;
    // The last row's bottom edge must lie within the viewport, so that it is not cut off.
    EXPECT_LE(view.rowViewportPosition(last) + view.rowHeight(last), view.viewport()->height());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GridEnd,
    testing::Values(EndCase{"ScrollBar",
                            [](StringGridView& v) {
                                v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
                            }},
                    EndCase{"CtrlEnd",
                            [](StringGridView& v) {
                                v.setFocus();
                                // Ctrl+End moves the current cell to the last row, which scrolls
                                // that row into view.
                                QTest::keyClick(&v, Qt::Key_End, Qt::ControlModifier);
                            }},
                    EndCase{"PageDowns",
                            [](StringGridView& v) {
                                v.setFocus();
                                // Twenty pages of about five rows each are more than the 40 rows
                                // need.
                                for (int i = 0; i < 20; ++i) QTest::keyClick(&v, Qt::Key_PageDown);
                            }},
                    EndCase{"Wheel",
                            [](StringGridView& v) {
                                // Twenty downward wheel notches of -120 each, sent to the
                                // viewport's centre.
                                for (int i = 0; i < 20; ++i) {
                                    const QPointF at = v.viewport()->rect().center();
                                    QWheelEvent wheel(at, v.viewport()->mapToGlobal(at), {},
                                                      {0, -120}, Qt::NoButton, {},
                                                      Qt::NoScrollPhase, false);
                                    QApplication::sendEvent(v.viewport(), &wheel);
                                }
                            }},
                    EndCase{"TallerThenBack",
                            [](StringGridView& v) {
                                v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
                                // The view grows by 9 pixels, so the part row at the bottom goes
                                // from 4 to 13 pixels, still short of a 17-pixel row; the bar is
                                // then pushed to its new maximum.
                                v.resize(v.width(), v.height() + 9);
                                QCoreApplication::processEvents();
                                v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
                            }}),
    [](const testing::TestParamInfo<EndCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kursy::test
