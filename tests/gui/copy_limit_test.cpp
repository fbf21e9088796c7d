#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "app/application.h"
#include "platform/ui/cell_block.h"
#include "platform/ui/clipboard_copy.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/string_grid_view.h"
#include "tests/gui/gui_support.h"
#include "tests/support/scripted_server.h"

namespace kursy::test {
namespace {

// A block whose forms hold the characters that change size on their way: quotes doubled and
// quoted, entities, line ends as <br>, letters of two and three bytes of UTF-8.
struct Shape {
    const char* name;
    CellBlock block;
};

CellBlock Block(std::vector<std::vector<QString>> rows, int headerRows = 0, QString caption = {}) {
    return CellBlock{std::move(rows), headerRows, std::move(caption)};
}

const Shape kShapes[] = {
    {"Empty", Block({})},
    {"CaptionAlone", Block({}, 0, QStringLiteral("Курсы на 01.09.2012 г."))},
    {"Cyrillic", Block({{QStringLiteral("Евро"), QStringLiteral("40,1")}})},
    {"ThreeByteLetters", Block({{QStringLiteral("€‰№"), QStringLiteral("™")}})},
    {"Quotes", Block({{QStringLiteral("\"\"\""), QStringLiteral("a\"b")}})},
    {"LineEndsAndTabs", Block({{QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("\t\n\r")}})},
    {"Markup", Block({{QStringLiteral("<b>&amp;</b>")}, {QStringLiteral(">")}})},
    {"HeaderAndCaption",
     Block({{QStringLiteral("Код"), QStringLiteral("Курс")}, {QStringLiteral("036"), {}}}, 1,
           QStringLiteral("Курсы \"ЦБ\"\n<на> день"))},
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

class ClipboardLimit : public testing::TestWithParam<Shape> {};

// The count made before building is what the clipboard gets, so the limit holds at its edge.
TEST_P(ClipboardLimit, HoldsAtTheExactSizeOfBothForms) {
    const CellBlock& block = GetParam().block;
    const QString plain = PlainText(block);
    const QString html = HtmlTable(block);
    const qsizetype bytes = plain.toUtf8().size() + html.toUtf8().size();
    EXPECT_EQ(ClipboardBytes(block), bytes);

    const std::unique_ptr<QMimeData> data = MimeData(block, bytes);
    EXPECT_EQ(data->text(), plain);
    EXPECT_EQ(data->html(), html);
    try {
        MimeData(block, bytes - 1);
        ADD_FAILURE() << "a copy one byte past the limit was built";
    } catch (const ClipboardLimitError& error) {
        EXPECT_EQ(error.Bytes(), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClipboardLimit, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& row) { return row.param.name; });

// The caption leads both forms: a line of its own, quoted as a cell when it needs it, and the
// table's <caption>.
TEST(ClipboardCaption, LeadsTheTextAndTheTable) {
    const CellBlock block = Block({{QStringLiteral("Код"), QStringLiteral("Курс")},
                                   {QStringLiteral("036"), QStringLiteral("33,5797")}},
                                  1, QStringLiteral("Курсы \"ЦБ\" <на> 01.09.2012 г."));
    EXPECT_EQ(PlainText(block), QStringLiteral("\"Курсы \"\"ЦБ\"\" <на> 01.09.2012 г.\"\n"
                                               "Код\tКурс\n036\t33,5797"));
    EXPECT_EQ(HtmlTable(block),
              QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; "
                             "charset=utf-8\"><table>\n"
                             "<caption>Курсы &quot;ЦБ&quot; &lt;на&gt; 01.09.2012 г.</caption>\n"
                             "<tr><th>Код</th><th>Курс</th></tr>\n"
                             "<tr><td>036</td><td>33,5797</td></tr>\n</table>\n"));
}

// A grid whose window gave no services still says why: the box then bears the window's title.
TEST(GridCopy, PastTheLimitWithoutServicesNamesTheWindow) {
    TStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(1);
    grid.SetCell(1, 0, AnsiString(std::size_t{33} << 20, 'W'));
    StringGridView view(grid);
    view.setWindowTitle(QStringLiteral("Динамика курса"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    BoxCloser boxes;
    view.CopyTable();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Динамика курса"));
    EXPECT_EQ(boxes.Boxes()[0].text, QString::fromUtf8(kCopyTooLargeMessage));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

// The window loads a day whose first name is `length` times one character, then the user selects
// everything and copies it. Past the limit the plain message box says so and the clipboard keeps
// what it held; within it the copy lands. Either way a double-click right after it loads the next
// day.
struct CopyCase {
    const char* name;
    char character;
    std::size_t length;
    bool copied;
};

const CopyCase kCopies[] = {
    // The name that blocked the window for minutes and took 4.7 GB.
    {"SixtyMegabytesOfQuotes", '"', 60'000'000, false},
    {"ThirtyFourMebibytesOfLetters", 'W', std::size_t{34} << 20, false},
    {"AMebibyteOfQuotes", '"', std::size_t{1} << 20, true},
    {"TenMebibytesOfLetters", 'W', std::size_t{10} << 20, true},
};

void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(WindowCopy, RefusesPastTheLimitAndStaysResponsive) {
    const CopyCase& c = GetParam();
    const std::string name(c.length, c.character);
    ScriptedServer server(
        {Reply::Ok("<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs><Valute>"
                   "<NumCode>036</NumCode><CharCode>AUD</CharCode><Nominal>1</Nominal><Name>" +
                   name + "</Name><Value>33,5797</Value></Valute></ValCurs>"),
         Reply::Ok(RatesDocument({{"978", "EUR", "1", "Евро", "40,1"}}))});
    TempFolder folder;
    QtServices services;
    TApplication application(services);
    application.SetTitle(Ansi("Курсы валют"));
    auto form = application.CreateForm(
        TestEnvironment(server.Port(), folder, TDateTime{EncodeDate(2022, 3, 15).Value + 0.5}));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(form->StringGrid1.Cell(3, 1).size(), c.length);

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    BoxCloser boxes;
    StringGridView& grid = *form->StringGrid1View;
    grid.setFocus();
    QTest::keySequence(&grid, QKeySequence::SelectAll);
    QTest::keySequence(&grid, QKeySequence::Copy);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    if (c.copied) {
        EXPECT_TRUE(boxes.Boxes().empty());
        const QString text = data->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("036\tAUD\t1\t")) && text.endsWith("\t33,5797"));
        EXPECT_GT(text.size(), static_cast<qsizetype>(c.length));
        EXPECT_TRUE(data->hasHtml());
    } else {
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const SeenBox& box = boxes.Boxes()[0];
        EXPECT_EQ(box.caption, QStringLiteral("Курсы валют"));
        EXPECT_EQ(box.text, QString::fromUtf8(kCopyTooLargeMessage));
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(data->text(), QStringLiteral("before"));
        EXPECT_FALSE(data->hasHtml());
    }

    DoubleClickAt(*form->MonthCalendar1View,
                  DayCell(*form->MonthCalendar1View, QDate(2022, 3, 14)));
    EXPECT_TRUE(WaitUntil([&] { return form->StringGrid1.Cell(3, 1) == Ansi("Евро"); }));
    EXPECT_EQ(server.Connections(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowCopy, testing::ValuesIn(kCopies),
                         [](const testing::TestParamInfo<CopyCase>& row) {
                             return row.param.name;
                         });

}  // namespace
}  // namespace kursy::test
