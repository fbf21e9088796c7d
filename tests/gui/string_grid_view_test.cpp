#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "gui_support.h"
#include "string_grid_view.h"

namespace kursy::test {
namespace {

QString Shown(const QAbstractItemModel& model, int row, int col) {
    return model.data(model.index(row, col)).toString();
}

class GridView : public testing::Test {
  protected:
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
    EXPECT_EQ(view.model()->rowCount(), 4);
    EXPECT_EQ(Shown(*view.model(), 0, 0), QStringLiteral("840"));

    grid.SetCell(1, 0, "X");
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("X"));
}

TEST_F(GridView, WithoutFixedRowsRowZeroIsAnOrdinaryRow) {
    grid.SetFixedRows(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.horizontalHeader()->isVisible());
    EXPECT_EQ(view.model()->rowCount(), 5);
    EXPECT_EQ(Shown(*view.model(), 0, 0), QStringLiteral("Цифр. код"));
    EXPECT_EQ(Shown(*view.model(), 1, 0), QStringLiteral("840"));

    grid.SetRowCount(3);
    grid.SetFixedRows(1);
    EXPECT_TRUE(view.horizontalHeader()->isVisible());
    EXPECT_EQ(view.model()->rowCount(), 2);
}

// Widths exclude the line after the column; zero or less draws the column as absent.
TEST_F(GridView, ColumnWidthsOfZeroOrLessHideTheColumn) {
    const struct {
        int width;
        bool hidden;
        int section;
    } table[] = {{10, false, 11}, {1, false, 2}, {0, true, 0}, {-3, true, 0}, {64, false, 65}};
    for (const auto& row : table) {
        grid.SetColWidth(2, row.width);
        EXPECT_EQ(view.isColumnHidden(2), row.hidden) << row.width;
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
    QTest::keyClick(&view, Qt::Key_F2);
    QTest::keyClicks(&view, "9");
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
    EXPECT_EQ(view.ClientWidth(), 400 - 2);
    grid.SetRowCount(100);
    EXPECT_EQ(view.ClientWidth(), 400 - 2 - StringGridView::ScrollBarExtent);
}

}  // namespace
}  // namespace kursy::test
