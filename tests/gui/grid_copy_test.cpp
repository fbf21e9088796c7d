/*
 * Tests copying from StringGridView over a TStringGrid. Every way of selecting and copying (keys,
 * clicks, context menu) is crossed with every kind of cell content. The clipboard's plain text and
 * HTML are compared with the strings Expected builds. CopyGrid makes a shown, focused 3x3 grid
 * whose cell at column 1, row 1 holds the case's content. Further tests check the menu's items,
 * where it opens, and that the keys and menu never change the grid.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "platform/ui/string_grid_view.h"
#include "tests/gui/gui_support.h"

namespace kursy::test {
namespace {

// Every HTML copy begins with this tag, before the table.
const char* const kMeta = "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">";
// Given to the view by SetTableCaption; only copying the whole table puts it on the clipboard.
const char* const kCaption = "Курсы конвертируемых валют, установленные ЦБ на 01.09.2012 г.";

// The grid of the copy tests: a header row and two rates of three columns; the content of a case
// goes into the first rate's name, the cell at column 1, row 1.
class CopyGrid {
  public:
    // The view is built on grid, so grid must stay declared before view for it to exist first.
    explicit CopyGrid(const std::string& name) : view(grid) {
        grid.SetColCount(3);
        grid.SetRowCount(3);
        const char* const cells[3][3] = {
            {"Код", "Валюта", "Курс"}, {"036", "", "33,5797"}, {"978", "Евро", "40,1"}};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) grid.SetCell(col, row, Ansi(cells[row][col]));
        }
        // Overwrites the empty name cell with the case's content.
        grid.SetCell(1, 1, Ansi(name));
        view.SetTableCaption([] { return QString::fromUtf8(kCaption); });
        view.resize(400, 200);
        view.show();
        view.activateWindow();
        view.setFocus();
        // Clicks and keys need the active window; tests assert ready before acting.
        ready = QTest::qWaitForWindowActive(&view);
    }

    // The centre of a rate cell (row counted from the first rate) in the window's coordinates.
    QPoint Cell(int rateRow, int col) const {
        // visualRect is in viewport coordinates; mapTo moves its centre into the view's own
        // coordinates, which the window-level click uses.
        return view.viewport()->mapTo(&view,
                                      view.visualRect(view.model()->index(rateRow, col)).center());
    }
    void Click(int rateRow, int col, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, modifiers, Cell(rateRow, col));
    }
    // Opens the context menu over a cell with the right button and picks the item.
    void PickFromMenu(int rateRow, int col, const QString& item) {
        QTest::mouseClick(view.windowHandle(), Qt::RightButton, {}, Cell(rateRow, col));
        QMenu* menu = view.ContextMenu();
        // The menu opens through the event loop, so its showing is awaited.
        ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << "no menu";
        for (QAction* action : menu->actions()) {
            if (action->text() != item) continue;
            // Clicks the item at its place in the menu, as a user would, then waits for the menu
            // to close.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            EXPECT_TRUE(WaitUntil([&] { return !menu->isVisible(); }));
            return;
        }
        // Reached only when no action bears the item's text.
        FAIL() << "no item " << item.toStdString();
    }

    TStringGrid grid;
    StringGridView view;
    bool ready = false;
};

// One way of copying: the actions, the rows that must come out, and how many of them are header
// rows.
struct Selection {
    const char* name;
    std::function<void(CopyGrid&)> copy;
    // Rows of the expected copy, "@" standing for the case's cell; header rows first.
    std::vector<std::vector<std::string>> rows;
    int headerRows;
    bool captioned = false;  // the caption goes first
};

// A cell's content in three forms: as typed into the grid, as plain text carries it, and as an
// HTML cell carries it.
struct Content {
    const char* name;
    std::string text;   // UTF-8
    std::string plain;  // as text/plain holds it
    std::string html;   // inside its table cell
};

// Row and column numbers count from the first rate. Block spans (0,0) to (1,1), giving 036 and @
// over 978 and Евро.
const Selection kSelections[] = {
    {"OneCell",
     [](CopyGrid& g) {
         g.Click(0, 1);
         QTest::keySequence(&g.view, QKeySequence::Copy);
     },
     {{"@"}},
     0},
    {"CurrentCellWithoutSelection",
     [](CopyGrid& g) {
         // Moves the current cell with Clear so nothing is selected; the copy then takes the
         // current cell alone.
         g.view.selectionModel()->setCurrentIndex(g.view.model()->index(0, 1),
                                                  QItemSelectionModel::Clear);
         QTest::keySequence(&g.view, QKeySequence::Copy);
     },
     {{"@"}},
     0},
    {"Block",
     [](CopyGrid& g) {
         g.Click(0, 0);
         g.Click(1, 1, Qt::ShiftModifier);
         QTest::keySequence(&g.view, QKeySequence::Copy);
     },
     {{"036", "@"}, {"978", "Евро"}},
     0},
    {"BlockFromTheMenu",
     [](CopyGrid& g) {
         g.Click(0, 1);
         g.Click(1, 2, Qt::ShiftModifier);
         g.PickFromMenu(0, 1, QStringLiteral("Копировать"));
     },
     {{"@", "33,5797"}, {"Евро", "40,1"}},
     0},
    {"SelectAllThenCopy",
     [](CopyGrid& g) {
         QTest::keySequence(&g.view, QKeySequence::SelectAll);
         QTest::keySequence(&g.view, QKeySequence::Copy);
     },
     {{"036", "@", "33,5797"}, {"978", "Евро", "40,1"}},
     0},
    {"SelectAllFromTheMenu",
     [](CopyGrid& g) {
         // Select all from the menu opened over (1,2), then copy with the key.
         g.PickFromMenu(1, 2, QStringLiteral("Выделить всё"));
         QTest::keySequence(&g.view, QKeySequence::Copy);
     },
     {{"036", "@", "33,5797"}, {"978", "Евро", "40,1"}},
     0},
    {"TableWithItsHeader",
     [](CopyGrid& g) {
         // Only one cell is current, yet copying the table gives all of it, with its header and
         // caption.
         g.Click(1, 0);
         g.PickFromMenu(1, 0, QStringLiteral("Копировать таблицу"));
     },
     {{"Код", "Валюта", "Курс"}, {"036", "@", "33,5797"}, {"978", "Евро", "40,1"}},
     1,
     true},
};

// Plain text quotes a cell holding a tab, quote or line end and doubles inner quotes, as
// "\"a\tb\"" shows. HTML escapes &, <, > and " and turns "\n" and "\r\n" alike into <br>.
const Content kContents[] = {
    {"Cyrillic", "Австралийский доллар", "Австралийский доллар", "Австралийский доллар"},
    {"Tab", "a\tb", "\"a\tb\"", "a\tb"},
    {"Quote", "Доллар \"США\"", "\"Доллар \"\"США\"\"\"", "Доллар &quot;США&quot;"},
    {"LessThan", "<b>x</b><script>", "<b>x</b><script>", "&lt;b&gt;x&lt;/b&gt;&lt;script&gt;"},
    {"Ampersand", "A & B &amp;", "A & B &amp;", "A &amp; B &amp;amp;"},
    {"LineEnds", "a\nb\r\nc", "\"a\nb\r\nc\"", "a<br>b<br>c"},
    // More than the grid draws: the clipboard still gets all of it.
    {"Long", std::string(5000, 'x') + "end", std::string(5000, 'x') + "end",
     std::string(5000, 'x') + "end"},
};

void PrintTo(const Selection& s, std::ostream* out) {
    *out << s.name;
}
void PrintTo(const Content& c, std::ostream* out) {
    *out << c.name;
}

// Builds the expected clipboard. For HTML: kMeta, <table>, the optional caption, one <tr> per row
// with th for header rows, and </table>, each followed by "\n". For text: the optional caption
// line, then cells joined by tabs and rows by "\n", with no trailing newline. OneCell with Tab
// gives plain "\"a\tb\"".
std::string Expected(const Selection& s, const std::string& cell, bool html) {
    std::string out = html ? std::string(kMeta) + "<table>\n" : "";
    if (s.captioned)
        out += html ? std::string("<caption>") + kCaption + "</caption>\n"
                    : kCaption + std::string("\n");
    for (std::size_t row = 0; row < s.rows.size(); ++row) {
        const char* tag = static_cast<int>(row) < s.headerRows ? "th" : "td";
        if (html)
            out += "<tr>";
        else if (row > 0)
            out += "\n";
        for (std::size_t col = 0; col < s.rows[row].size(); ++col) {
            const std::string& text = s.rows[row][col] == "@" ? cell : s.rows[row][col];
            if (html)
                out += std::string("<") + tag + ">" + text + "</" + tag + ">";
            else
                out += (col > 0 ? "\t" : "") + text;
        }
        if (html) out += "</tr>\n";
    }
    return html ? out + "</table>\n" : out;
}

class Copy : public testing::TestWithParam<std::tuple<Selection, Content>> {};

TEST_P(Copy, PutsTextAndTableOnTheClipboard) {
    const auto& [selection, content] = GetParam();
    // A known earlier text, so a copy that put nothing on the clipboard would show up as a
    // mismatch.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    CopyGrid g(content.text);
    ASSERT_TRUE(g.ready);
    selection.copy(g);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toStdString(), Expected(selection, content.plain, false));
    ASSERT_TRUE(data->hasHtml());
    EXPECT_EQ(data->html().toStdString(), Expected(selection, content.html, true));
    // Copying leaves the grid as it was.
    EXPECT_EQ(Utf8(g.grid.Cell(1, 1)), content.text);
}

// 7 selections times 7 contents make 49 cases, named as in Block_Quote.
INSTANTIATE_TEST_SUITE_P(SelectionsAndContents, Copy,
                         testing::Combine(testing::ValuesIn(kSelections),
                                          testing::ValuesIn(kContents)),
                         [](const testing::TestParamInfo<std::tuple<Selection, Content>>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

// What the user sees in the menu, from the right button and from the menu key alike.
TEST(CopyMenu, OffersCopyCopyTableAndSelectAll) {
    CopyGrid g("Евро");
    ASSERT_TRUE(g.ready);
    QMenu* menu = g.view.ContextMenu();
    QStringList items;
    for (QAction* action : menu->actions()) {
        items << (action->isSeparator()
                      ? QStringLiteral("-")
                      : action->text() + QLatin1Char('|') +
                            action->shortcut().toString(QKeySequence::NativeText));
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("Копировать|Ctrl+C"),
                                  QStringLiteral("Копировать таблицу|"), QStringLiteral("-"),
                                  QStringLiteral("Выделить всё|Ctrl+A")}));

    QTest::mouseClick(g.view.windowHandle(), Qt::RightButton, {}, g.Cell(1, 1));
    EXPECT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << "right button";
    menu->close();
    ASSERT_TRUE(WaitUntil([&] { return !menu->isVisible(); }));

    // The menu key, as the window system turns it into an event: at the pointer's place.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1),
                          g.view.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&g.view, &key);
    EXPECT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << "menu key";
    // At the current cell, not wherever the pointer is.
    const QRect cell = g.view.visualRect(g.view.currentIndex());
    // The current cell's rectangle, moved to global coordinates, must contain the menu's top-left
    // corner.
    EXPECT_TRUE(
        QRect(g.view.viewport()->mapToGlobal(cell.topLeft()), cell.size()).contains(menu->pos()));
    menu->close();
}

// The menu and the keys leave the grid read-only.
TEST(CopyMenu, GridStaysReadOnly) {
    CopyGrid g("Евро");
    ASSERT_TRUE(g.ready);
    g.Click(0, 1);
    QTest::keySequence(&g.view, QKeySequence::Paste);
    QTest::keySequence(&g.view, QKeySequence::Cut);
    QTest::keyClicks(&g.view, "9");
    EXPECT_EQ(Utf8(g.grid.Cell(1, 1)), "Евро");
    EXPECT_EQ(g.view.indexWidget(g.view.model()->index(0, 1)), nullptr);
}

}  // namespace
}  // namespace kursy::test
