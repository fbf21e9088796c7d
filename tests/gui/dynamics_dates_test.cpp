#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/ui/qt_text.h"
#include "tests/gui/dynamics_support.h"

namespace kursy::test {
namespace {

// The window opens on 13.12.2025 .. 13.12.2026; tomorrow is 14.12.2026.
Reply Year() {
    return Reply::Ok(
        SeriesDocument("R01235", "13.12.2025", "13.12.2026", {{"16.12.2025", "1", "78,1000"}}));
}

// "01/11/2021" of a request as the series document dates it: "01.11.2021".
std::string Dotted(std::string day) {
    for (char& c : day) c = c == '/' ? '.' : c;
    return day;
}

// Replaces what the field holds by keys as a person types them, then Enter.
void Type(DateField* field, const char* keys) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QString::fromUtf8(keys));
    QTest::keyClick(field, Qt::Key_Return);
}

struct Typed {
    const char* name;
    bool to;           // typed into "По", else into "С"
    const char* keys;  // UTF-8
    const char* from;  // the period then asked for, as the request names it; none when empty
    const char* till;
    const char* error;  // beside the fields, when nothing is asked for
    RegionalSettings settings = RegionalSettings::Russian();
};

void PrintTo(const Typed& row, std::ostream* out) {
    *out << row.name;
}

const RegionalSettings kUs{"MM/dd/yyyy", '/'};
const RegionalSettings kUsShort{"MM/dd/yy", '/'};

const Typed kTyped[] = {
    {"WithDots", false, "01.11.2021", "01/11/2021", "13/12/2026", ""},
    {"DigitsAlone", false, "01112021", "01/11/2021", "13/12/2026", ""},
    {"OneDigitDayAndMonth", false, "1.3.2021", "01/03/2021", "13/12/2026", ""},
    {"Blanks", false, " 01.11.2021 ", "01/11/2021", "13/12/2026", ""},
    // An end before the start takes the start with it: the fields show what is asked for.
    {"EndBeforeStart", true, "31.01.1998", "31/01/1998", "31/01/1998", ""},
    {"Tomorrow", true, "14122026", "13/12/2025", "14/12/2026", ""},
    {"LeapDay", false, "29.02.2024", "29/02/2024", "13/12/2026", ""},
    {"FirstDay", false, "01071992", "01/07/1992", "13/12/2026", ""},
    {"NoLeapDay", false, "29.02.2023", "", "",
     "С: «29.02.2023» — не дата; пишите дд.мм.гггг или ддммгггг"},
    {"Partial", false, "01.11", "", "", "С: «01.11» — не дата; пишите дд.мм.гггг или ддммгггг"},
    {"PartialDigits", false, "011120", "", "",
     "С: «011120» — не дата; пишите дд.мм.гггг или ддммгггг"},
    {"DotsTwice", false, "01..11.2021", "", "",
     "С: «01..11.2021» — не дата; пишите дд.мм.гггг или ддммгггг"},
    {"Letters", false, "1 nov 2021", "", "",
     "С: «1 nov 2021» — не дата; пишите дд.мм.гггг или ддммгггг"},
    {"Nothing", false, "", "", "", "С: введите дату: дд.мм.гггг или ддммгггг"},
    {"BeforeTheFirstDay", false, "30.06.1992", "", "",
     "С: «30.06.1992» — вне диапазона: с 01.07.1992 по 14.12.2026"},
    {"AfterTomorrow", true, "15.12.2026", "", "",
     "По: «15.12.2026» — вне диапазона: с 01.07.1992 по 14.12.2026"},
    // The format shows four digits of the year: two are the first century's, as kursy-cli reads.
    {"TwoDigitYear", false, "01.11.21", "", "",
     "С: «01.11.21» — вне диапазона: с 01.07.1992 по 14.12.2026"},
    {"MonthFirst", false, "11/01/2021", "01/11/2021", "13/12/2026", "", kUs},
    {"MonthFirstDigitsAlone", false, "11012021", "01/11/2021", "13/12/2026", "", kUs},
    {"MonthFirstDots", false, "11.01.2021", "", "",
     "С: «11.01.2021» — не дата; пишите мм/дд/гггг или ммддгггг", kUs},
    // Where the format shows two digits of the year, they name the year of the range.
    {"ShortYear", false, "11/01/21", "01/11/2021", "13/12/2026", "", kUsShort},
    {"ShortYearDigitsAlone", false, "110199", "01/11/1999", "13/12/2026", "", kUsShort},
    {"ShortYearBeforeTheFirstDay", false, "06/30/92", "", "",
     "С: «06/30/92» — вне диапазона: с 07/01/92 по 12/14/26", kUsShort},
};

class TypedDates : public testing::TestWithParam<Typed> {};

// No keystrokes ever load a period the fields do not show: a day that reads loads on Enter and is
// shown as the format writes it; anything else is named beside the fields and loads nothing.
TEST_P(TypedDates, LoadWhatTheFieldsShowOrSayWhy) {
    const Typed& row = GetParam();
    std::vector<Reply> replies = {Year()};
    if (*row.from != '\0')
        replies.push_back(
            Reply::Ok(SeriesDocument("R01235", Dotted(row.from), Dotted(row.till), {})));
    DynamicsUnderTest t(std::move(replies), "R01235", row.settings);
    ASSERT_TRUE(t.Open());
    DynamicsWindow& w = *t.window;

    Type(row.to ? w.ToEdit : w.FromEdit, row.keys);
    ASSERT_TRUE(WaitUntil([&] { return !w.Loading(); }));
    if (*row.from == '\0') {
        EXPECT_EQ(t.Periods().size(), 1u);
        EXPECT_FALSE(w.DateError->isHidden());
        EXPECT_EQ(w.DateError->text(), QString::fromUtf8(row.error));
        // What was typed stays to be mended; the period shown stays too.
        EXPECT_EQ((row.to ? w.ToEdit : w.FromEdit)->text(), QString::fromUtf8(row.keys));
        EXPECT_EQ(w.Shown().From, EncodeDate(2025, 12, 13));
    } else {
        EXPECT_EQ(t.Periods(), (std::vector<std::string>{"13/12/2025..13/12/2026",
                                                         std::string(row.from) + ".." + row.till}));
        EXPECT_TRUE(w.DateError->isHidden());
        EXPECT_EQ(w.FromEdit->text(), ToQString(DateToStr(w.Shown().From, row.settings)));
        EXPECT_EQ(w.ToEdit->text(), ToQString(DateToStr(w.Shown().To, row.settings)));
    }
    EXPECT_TRUE(t.services.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedDates, testing::ValuesIn(kTyped),
                         [](const testing::TestParamInfo<Typed>& row) { return row.param.name; });

// A field left with what is no day loads nothing either, and the error goes once it is mended.
TEST(DynamicsDates, ErrorStaysUntilTheFieldIsMended) {
    DynamicsUnderTest t(
        {Year(), Reply::Ok(SeriesDocument("R01235", "01.11.2021", "13.12.2026", {}))});
    ASSERT_TRUE(t.Open());
    DynamicsWindow& w = *t.window;
    w.FromEdit->setFocus();
    QTest::keyClick(w.FromEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.FromEdit, "01.11.20");
    // Tab leaves the field for "По": an edit finished.
    QTest::keyClick(w.FromEdit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.ToEdit);
    EXPECT_EQ(w.DateError->text(), QStringLiteral("С: «01.11.20» — вне диапазона: с 01.07.1992 по "
                                                  "14.12.2026"));
    // The screen reader hears it on the field.
    EXPECT_EQ(w.FromEdit->accessibleDescription(), w.DateError->text().mid(3));
    // Enter in the other field asks nothing while this one holds no day.
    QTest::keyClick(w.ToEdit, Qt::Key_Return);
    EXPECT_EQ(t.Periods().size(), 1u);

    w.FromEdit->setFocus();
    QTest::keyClick(w.FromEdit, Qt::Key_End);
    QTest::keyClicks(w.FromEdit, "21");
    QTest::keyClick(w.FromEdit, Qt::Key_Return);
    EXPECT_EQ(t.Periods(),
              (std::vector<std::string>{"13/12/2025..13/12/2026", "01/11/2021..13/12/2026"}));
    EXPECT_TRUE(w.DateError->isHidden());
    EXPECT_TRUE(w.FromEdit->accessibleDescription().isEmpty());
}

// Escape in a field being edited puts its day back and keeps the window; Escape then closes it.
TEST(DynamicsDates, EscapeUndoesAnEditBeforeItCloses) {
    DynamicsUnderTest t({Year()});
    ASSERT_TRUE(t.Open());
    DynamicsWindow& w = *t.window;
    bool closed = false;
    QObject::connect(&w, &DynamicsWindow::Closed, [&] { closed = true; });

    w.ToEdit->setFocus();
    QTest::keyClick(w.ToEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.ToEdit, "01.0");
    QTest::keyClick(w.ToEdit, Qt::Key_Escape);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ToEdit->text(), QStringLiteral("13.12.2026"));

    // An edit already refused: Escape takes back the text and its error.
    QTest::keyClicks(w.ToEdit, "32.12.2026");
    QTest::keyClick(w.ToEdit, Qt::Key_Return);
    EXPECT_FALSE(w.DateError->isHidden());
    QTest::keyClick(w.ToEdit, Qt::Key_Escape);
    EXPECT_FALSE(closed);
    EXPECT_EQ(w.ToEdit->text(), QStringLiteral("13.12.2026"));
    EXPECT_TRUE(w.DateError->isHidden());
    EXPECT_EQ(t.Periods().size(), 1u);

    // Nothing left to undo: Escape closes, as anywhere else in the window.
    QTest::keyClick(w.ToEdit, Qt::Key_Escape);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace kursy::test
