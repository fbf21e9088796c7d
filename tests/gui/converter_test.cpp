/*
 * Exercises the converter window opened from a rate row: how it opens, how typing in one amount
 * field fills the other at that row's rate, which texts it reads or refuses, and how it follows
 * later day loads. It also covers copying, the keyboard and accessibility. ConverterBeside builds
 * an application at 13.12.2026 whose first scripted reply is kDay and whose further replies serve
 * LoadDay calls in order. Each test opens the converter with Open or a gesture, types into W()'s
 * fields with simulated keys, and reads back both fields, the result line and the Copy button. The
 * expected figures are worked by hand in the comments beside them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "app/application.h"
#include "tests/gui/dynamics_support.h"
#include "tests/gui/gui_support.h"

namespace kursy::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The day the window opens on, 13.12.2026: nominals 1, 10 and 100, and a rate of 125 rubles, on
// which a hundredth of a unit is a whole number of kopecks and the half falls where chosen.
const Rows kDay = {
    {"840", "USD", "1", "Доллар США", "94,0832"},
    {"156", "CNY", "10", "Китайский юань", "130,5455"},
    {"392", "JPY", "100", "Японских иен", "67,5035"},
    {"960", "XDR", "1", "СДР (специальные права заимствования)", "125,0000"},
};
// kUsd to kXdr serve both as model rows of the grid and as indexes of the converter's list, since
// both keep kDay's order.
enum RateRow { kUsd, kCny, kJpy, kXdr };  // rows of kDay

// A ruble's worth to four places: 1 ÷ 94,0832 = 0,010628…; 10 ÷ 130,5455 = 0,076601…;
// 100 ÷ 67,5035 = 1,481404…; 1 ÷ 125 = 0,008.
const char* const kRateLines[] = {
    "1 USD = 94,0832 руб.; 1 руб. = 0,0106 USD",
    "10 CNY = 130,5455 руб.; 1 руб. = 0,0766 CNY",
    "100 JPY = 67,5035 руб.; 1 руб. = 1,4814 JPY",
    "1 XDR = 125,0000 руб.; 1 руб. = 0,0080 XDR",
};

// 12.12.2026: the dollar at 95 rubles, no yen.
const Rows kDayBefore = {
    {"840", "USD", "1", "Доллар США", "95,0000"},
    {"156", "CNY", "10", "Китайский юань", "131,0000"},
};

// The tables hold UTF-8 literals, Cyrillic and special spaces among them; this reads them as such.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The main window on 13.12.2026 against a scripted server: its first answer is kDay, the
// others answer the days loaded after.
struct ConverterBeside {
    // The start-up load always takes kDay; the later replies answer the days loaded afterwards, in
    // order.
    explicit ConverterBeside(std::vector<Reply> later = {}) : server(Replies(std::move(later))) {
        form = application.CreateForm(TestEnvironment(server.Port(), folder, DynamicsNow()));
        form->show();
        form->activateWindow();
        // Waits for the window to be active, not merely exposed: Open compares the active window,
        // and key clicks reach the focused widget.
        exposed = QTest::qWaitForWindowActive(form.get());
    }

    static std::vector<Reply> Replies(std::vector<Reply> later) {
        later.insert(later.begin(), Reply::Ok(RatesDocument(kDay)));
        return later;
    }

    // The centre of a model cell, mapped from the viewport into form coordinates, which the clicks
    // on the form below take.
    QPoint Cell(int rateRow, int col) const {
        StringGridView& view = *form->StringGrid1View;
        return view.viewport()->mapTo(form.get(),
                                      view.visualRect(view.model()->index(rateRow, col)).center());
    }

    // The converter takes the focus on opening, so grid and calendar input needs the main window
    // active again.
    void ActivateMain() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Ctrl+K on the rate row; true once the converter is the active window.
    bool Open(int rateRow) {
        // Clicking a cell of column 0 makes that row current before Ctrl+K.
        ClickAt(*form, Cell(rateRow, 0));
        QTest::keyClick(form->StringGrid1View, Qt::Key_K, Qt::ControlModifier);
        // Done only when the converter exists and is active, so focus checks after Open see its
        // widgets.
        return WaitUntil([&] {
            return form->Converter != nullptr && QApplication::activeWindow() == form->Converter;
        });
    }

    ConverterWindow& W() { return *form->Converter; }

    // A double-click on a day of December 2026; true once its load has ended, either way.
    bool LoadDay(int day) {
        ActivateMain();
        // Counted before the click: a new box ends the wait as surely as the day's headline does,
        // so a failed load does not run into the timeout.
        const std::size_t boxes = services.Boxes().size();
        const QString headline =
            QStringLiteral("Курсы конвертируемых валют, установленные ЦБ на ") +
            QDate(2026, 12, day).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" г.");
        DoubleClickAt(*form->MonthCalendar1View,
                      DayCell(*form->MonthCalendar1View, QDate(2026, 12, day)));
        return WaitUntil([&] {
            return services.Boxes().size() > boxes || form->StaticText1View->text() == headline;
        });
    }

    QStringList Items() {
        QStringList items;
        for (int i = 0; i < W().CurrencyList->count(); ++i) items << W().CurrencyList->itemText(i);
        return items;
    }

    // Declared in build order: the server and folder exist before the constructor reads their port
    // and path, and services before the application that holds them. The form, declared after
    // them, goes first on destruction.
    ScriptedServer server;
    TempFolder folder;
    RecordingServices services;
    TApplication application{services};
    std::unique_ptr<TForm1> form;
    bool exposed = false;
};

enum class Field { Amount, Rubles };

// The field a case types into; OtherOf gives the one the converter fills.
QLineEdit* EditOf(ConverterWindow& w, Field field) {
    return field == Field::Amount ? w.AmountEdit : w.RublesEdit;
}
QLineEdit* OtherOf(ConverterWindow& w, Field field) {
    return field == Field::Amount ? w.RublesEdit : w.AmountEdit;
}

// Types the text over what the field held, as a user replacing it.
void TypeInto(QLineEdit* edit, const QString& text) {
    // Selecting all and deleting empties the field by editing, so the converter sees an empty text
    // before the new one, as when a person retypes.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

struct Gesture {
    const char* name;
    std::function<void(ConverterBeside&, int rateRow)> open;
};

// Two ways of opening the converter on a row; each leaves the wait for the window to the test.
const Gesture kGestures[] = {
    {"CtrlK",
     [](ConverterBeside& c, int row) {
         ClickAt(*c.form, c.Cell(row, 0));
         QTest::keyClick(c.form->StringGrid1View, Qt::Key_K, Qt::ControlModifier);
     }},
    {"MenuItem",
     [](ConverterBeside& c, int row) {
         // A right click on the rate column, 4, opens the grid's context menu at that row.
         QTest::mouseClick(c.form->windowHandle(), Qt::RightButton, {}, c.Cell(row, 4));
         QMenu* menu = c.form->StringGrid1View->ContextMenu();
         ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << "no menu";
         for (QAction* action : menu->actions()) {
             // Chosen by text; if no item matches, the loop ends and the test fails.
             if (action->text() != QStringLiteral("Пересчитать…")) continue;
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
             return;
         }
         FAIL() << "no item";
     }},
};

// Lets gtest name a case by its name field rather than printing its bytes.
void PrintTo(const Gesture& g, std::ostream* out) {
    *out << g.name;
}

class ConverterOpening : public testing::TestWithParam<Gesture> {};

// The table's currencies, the row's chosen, the day in the caption, the focus in the amount of
// the currency; nothing asked of the bank.
TEST_P(ConverterOpening, ShowsTheRowsCurrencyAtTheShownDaysRate) {
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    // The yen row, so that the caption, the list choice and the rate line all show a nominal of
    // 100.
    GetParam().open(c, kJpy);
    ASSERT_TRUE(WaitUntil([&] {
        return c.form->Converter != nullptr && QApplication::activeWindow() == c.form->Converter;
    }));
    ConverterWindow& w = c.W();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Пересчёт по курсу ЦБ на 13.12.2026"));
    EXPECT_EQ(
        c.Items(),
        (QStringList{QStringLiteral("USD — Доллар США"), QStringLiteral("CNY — Китайский юань"),
                     QStringLiteral("JPY — Японских иен"),
                     QStringLiteral("XDR — СДР (специальные права заимствования)")}));
    EXPECT_EQ(w.CurrencyList->currentIndex(), kJpy);
    EXPECT_EQ(w.ResultLine->text(), Q(kRateLines[kJpy]));
    EXPECT_TRUE(w.AmountEdit->text().isEmpty());
    EXPECT_TRUE(w.RublesEdit->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.AmountEdit);
    // One connection, the start-up load: the converter uses the rates already shown.
    EXPECT_EQ(c.server.Connections(), 1u);
    EXPECT_TRUE(c.services.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Gestures, ConverterOpening, testing::ValuesIn(kGestures),
                         [](const testing::TestParamInfo<Gesture>& row) { return row.param.name; });

TEST(ConverterMenu, ItemFollowsDynamics) {
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    QStringList items;
    // Separators read as "-", so the whole menu is compared, order included.
    for (QAction* action : c.form->StringGrid1View->ContextMenu()->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("Копировать"), QStringLiteral("Копировать таблицу"),
                           QStringLiteral("Динамика курса…"), QStringLiteral("Пересчитать…"),
                           QStringLiteral("-"), QStringLiteral("Выделить всё")}));
}

// One converter: asking again from another row brings the same window forward with that row's
// currency, converting what was typed at its rate.
TEST(ConverterAskedAgain, BringsTheOneWindowForward) {
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    ConverterWindow* first = c.form->Converter;
    // Typed at the dollar rate; reopening on the yen row must convert it again.
    QTest::keyClicks(first->AmountEdit, QStringLiteral("10000"));
    c.ActivateMain();
    ASSERT_TRUE(c.Open(kJpy));
    EXPECT_EQ(c.form->Converter, first);
    EXPECT_EQ(first->CurrencyList->currentIndex(), kJpy);
    // 10 000 × 67,5035 ÷ 100.
    EXPECT_EQ(first->RublesEdit->text(), QStringLiteral("6 750,35"));
    EXPECT_EQ(QApplication::focusWidget(), first->AmountEdit);
    // Counts converter windows among all top-level widgets, hidden ones included, so a second
    // window would show.
    int converters = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        converters += qobject_cast<ConverterWindow*>(window) != nullptr ? 1 : 0;
    EXPECT_EQ(converters, 1);
}

// The header row is no currency; neither is the header of a day without rates, an ordinary row.
TEST(ConverterFromTheHeader, OpensNothing) {
    ConverterBeside c({Reply::Ok(RatesDocument({}))});
    ASSERT_TRUE(c.exposed);
    // Row 0 of the full table is its header: called directly, it must open nothing.
    c.form->StringGrid1OpenConverter(0);
    // The day's reply is an empty document, leaving only the header row.
    ASSERT_TRUE(c.LoadDay(12));
    ASSERT_EQ(c.form->StringGrid1.RowCount(), 1);
    // That single row, clicked and given Ctrl+K, opens nothing either.
    ClickAt(*c.form, c.Cell(0, 0));
    QTest::keyClick(c.form->StringGrid1View, Qt::Key_K, Qt::ControlModifier);
    // There is no event to wait for: a fixed pause gives a window the chance to appear.
    QTest::qWait(100);
    EXPECT_EQ(c.form->Converter, nullptr);
}

struct Conversion {
    const char* name;
    RateRow row;
    Field field;
    const char* typed;
    const char* other;  // worked out by hand in the comment before the row
};

// Covers nominals 1, 10 and 100 in both directions, and rounding to two places. Halves go away
// from zero, so −100 CNY gives −1 305,46, and at 125 rubles 0,00004 units is exactly 0,005 rubles,
// rounding up to 0,01.
const Conversion kConversions[] = {
    // 1 250 × 94,0832 = 117 604,0000
    {"Nominal1ToRubles", kUsd, Field::Amount, "1250", "117 604,00"},
    // 10 000 ÷ 94,0832 = 106,2889…
    {"Nominal1FromRubles", kUsd, Field::Rubles, "10000", "106,29"},
    // 100 × 130,5455 ÷ 10 = 1 305,455: the half kopeck, away from zero
    {"Nominal10ToRublesOnTheHalf", kCny, Field::Amount, "100", "1 305,46"},
    {"Nominal10NegativeOnTheHalf", kCny, Field::Amount, "-100", "-1 305,46"},
    // 1 305,46 × 10 ÷ 130,5455 = 100,0003…
    {"Nominal10FromRubles", kCny, Field::Rubles, "1305,46", "100,00"},
    // 10 000 × 67,5035 ÷ 100 = 6 750,35
    {"Nominal100ToRubles", kJpy, Field::Amount, "10000", "6 750,35"},
    // 10 000 × 100 ÷ 67,5035 = 14 814,0466…
    {"Nominal100FromRubles", kJpy, Field::Rubles, "10000", "14 814,05"},
    // 1 × 67,5035 ÷ 100 = 0,675035
    {"Nominal100OneUnit", kJpy, Field::Amount, "1", "0,68"},
    // 0,00004 × 125 = 0,005 and 0,000039 × 125 = 0,004875
    {"HalfKopeckGoesUp", kXdr, Field::Amount, "0,00004", "0,01"},
    {"BelowHalfKopeckGoesDown", kXdr, Field::Amount, "0,000039", "0,00"},
    // 0,625 ÷ 125 = 0,005 and 0,624 ÷ 125 = 0,004992
    {"HalfHundredthGoesUp", kXdr, Field::Rubles, "0,625", "0,01"},
    {"BelowHalfHundredthGoesDown", kXdr, Field::Rubles, "0,624", "0,00"},
};

void PrintTo(const Conversion& c, std::ostream* out) {
    *out << c.name;
}

class ConverterConverts : public testing::TestWithParam<Conversion> {};

TEST_P(ConverterConverts, TypingInOneFieldSetsTheOther) {
    const Conversion& conversion = GetParam();
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(conversion.row));
    ConverterWindow& w = c.W();
    QLineEdit* typed = EditOf(w, conversion.field);
    // keyClicks types one character at a time and each edit converts again, so the other field
    // ends with the whole text's result.
    QTest::keyClicks(typed, Q(conversion.typed));
    EXPECT_EQ(OtherOf(w, conversion.field)->text(), Q(conversion.other));
    EXPECT_EQ(typed->text(), Q(conversion.typed));
    // A good text leaves the line showing the rate, not a result or a message.
    EXPECT_EQ(w.ResultLine->text(), Q(kRateLines[conversion.row]));
    // Copy is enabled once a pair is converted; the refusing and emptied cases keep it disabled.
    EXPECT_TRUE(w.CopyButton->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Rows, ConverterConverts, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<Conversion>& row) {
                             return row.param.name;
                         });

struct AmountForm {
    const char* name;
    const char* typed;
    const char* rubles;  // at 94,0832
};

// Spaces of four kinds and both apostrophes group thousands. A lone comma or point is the decimal
// mark, and when both appear, the last one is. The sign stands in front, and blanks around the
// number are dropped.
const AmountForm kForms[] = {
    {"Digits", "1250", "117 604,00"},
    {"SpaceGroups", "1 250", "117 604,00"},
    {"NoBreakSpaceGroups", "1\u00A0250", "117 604,00"},
    {"ApostropheGroups", "1'250", "117 604,00"},
    {"TypographicApostropheGroups", "1\u2019250", "117 604,00"},
    {"ThinSpaceGroups", "1\u2009250", "117 604,00"},
    {"NarrowNoBreakSpaceGroups", "1\u202F250", "117 604,00"},
    {"DecimalComma", "1250,00", "117 604,00"},
    {"DecimalPoint", "1250.00", "117 604,00"},
    {"BlanksAround", " 1250 ", "117 604,00"},
    {"PlusSign", "+1250", "117 604,00"},
    {"MinusSign", "-1250", "-117 604,00"},
    // 1 250,5 × 94,0832 = 117 651,0416
    {"SpaceGroupsAndComma", "1 250,5", "117 651,04"},
    {"CommaGroupsAndPoint", "1,250.50", "117 651,04"},
    {"PointGroupsAndComma", "1.250,50", "117 651,04"},
    // the points more than once: they group
    {"PointGroupsOnly", "1.250.000", "117 604 000,00"},
};

void PrintTo(const AmountForm& f, std::ostream* out) {
    *out << f.name;
}

// Key by key, as a keyboard layout gives them, characters beyond Latin-1 included.
void TypeKeys(QWidget* widget, const QString& text) {
    // Latin-1 characters go as key clicks of their code; others, such as U+2009, have no Qt key,
    // so a key event carries them as text with Key_unknown.
    for (const QChar c : text) {
        if (c.unicode() < 0x100)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
    }
}

class ConverterReads : public testing::TestWithParam<AmountForm> {};

TEST_P(ConverterReads, EachFormOfAnAmount) {
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    TypeKeys(c.W().AmountEdit, Q(GetParam().typed));
    // The field keeps the text exactly as typed; only the other field is formatted.
    EXPECT_EQ(c.W().AmountEdit->text(), Q(GetParam().typed));
    EXPECT_EQ(c.W().RublesEdit->text(), Q(GetParam().rubles));
}

INSTANTIATE_TEST_SUITE_P(Forms, ConverterReads, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<AmountForm>& row) {
                             return row.param.name;
                         });

struct Unreadable {
    const char* name;
    Field field;
    const char* typed;
    const char* line;
};

// Each message names its field, the amount by its currency code. NineteenDigits is refused on the
// digit count, while TooLarge has 18 digits and fails only on the product.
const Unreadable kUnreadable[] = {
    {"Letters", Field::Amount, "12abc",
     "Сумма в USD: это не число; в сумме бывают только цифры, знак, пробелы, апострофы, запятая и "
     "точка"},
    {"NoDigits", Field::Rubles, ",",
     "Сумма в рублях: это не число; в сумме бывают только цифры, знак, пробелы, апострофы, запятая "
     "и точка"},
    {"SignInside", Field::Amount, "12-5",
     "Сумма в USD: знак «-» или «+» ставится только перед числом"},
    {"BadGroups", Field::Rubles, "1 25 0",
     "Сумма в рублях: разделители не на своих местах: разряды группируются по три цифры, дробная "
     "часть — после последней запятой или точки"},
    {"NineteenDigits", Field::Amount, "1234567890123456789",
     "Сумма в USD: слишком много цифр (значащих — не больше 18)"},
    // 999 999 999 999 999 999 × 94,0832 passes what an amount holds
    {"TooLarge", Field::Amount, "999 999 999 999 999 999",
     "Сумма в USD: слишком большая сумма для пересчёта"},
};

void PrintTo(const Unreadable& u, std::ostream* out) {
    *out << u.name;
}

class ConverterRefuses : public testing::TestWithParam<Unreadable> {};

// The other field is emptied and the line says why; no box, and the next good text converts.
TEST_P(ConverterRefuses, TextThatDoesNotRead) {
    const Unreadable& bad = GetParam();
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    ConverterWindow& w = c.W();
    QLineEdit* typed = EditOf(w, bad.field);
    // A good first entry fills the other field, so its emptying by the bad text can be seen.
    QTest::keyClicks(typed, QStringLiteral("5"));
    ASSERT_FALSE(OtherOf(w, bad.field)->text().isEmpty());
    TypeInto(typed, Q(bad.typed));
    EXPECT_EQ(typed->text(), Q(bad.typed));
    EXPECT_TRUE(OtherOf(w, bad.field)->text().isEmpty());
    EXPECT_EQ(w.ResultLine->text(), Q(bad.line));
    EXPECT_FALSE(w.CopyButton->isEnabled());
    EXPECT_TRUE(c.services.Boxes().empty());
    // No modal dialog either: the refusal is only the line's text.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // 12 × 94,0832 = 1 128,9984; 12 ÷ 94,0832 = 0,1275…
    TypeInto(typed, QStringLiteral("12"));
    // Which figure shows depends on the field typed: an amount gives rubles to two places, rubles
    // give dollars.
    EXPECT_EQ(OtherOf(w, bad.field)->text(),
              bad.field == Field::Amount ? QStringLiteral("1 129,00") : QStringLiteral("0,13"));
    // The refusal is gone: the line gives the rate again.
    EXPECT_EQ(w.ResultLine->text(), Q(kRateLines[kUsd]));
}

INSTANTIATE_TEST_SUITE_P(Texts, ConverterRefuses, testing::ValuesIn(kUnreadable),
                         [](const testing::TestParamInfo<Unreadable>& row) {
                             return row.param.name;
                         });

// An emptied field is no fault: the other empties too, and the line gives the rate.
TEST(ConverterEmptiedField, EmptiesTheOther) {
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    // A digit then Backspace empties the field by editing, as a person would.
    QTest::keyClicks(c.W().RublesEdit, QStringLiteral("7"));
    QTest::keyClick(c.W().RublesEdit, Qt::Key_Backspace);
    EXPECT_TRUE(c.W().AmountEdit->text().isEmpty());
    EXPECT_EQ(c.W().ResultLine->text(), Q(kRateLines[kUsd]));
    EXPECT_FALSE(c.W().CopyButton->isEnabled());
}

// Another currency picked converts the field typed last at its rate.
TEST(ConverterChoice, PickingAnotherCurrencyConvertsAgain) {
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    ConverterWindow& w = c.W();
    QTest::keyClicks(w.RublesEdit, QStringLiteral("10000"));
    // Two Down keys go from USD past CNY to JPY; the rubles stay as typed, and the amount is
    // worked out at the yen rate.
    w.CurrencyList->setFocus();
    QTest::keyClick(w.CurrencyList, Qt::Key_Down);
    QTest::keyClick(w.CurrencyList, Qt::Key_Down);
    EXPECT_EQ(w.CurrencyList->currentIndex(), kJpy);
    // 10 000 × 100 ÷ 67,5035 = 14 814,0466…
    EXPECT_EQ(w.AmountEdit->text(), QStringLiteral("14 814,05"));
    EXPECT_EQ(w.RublesEdit->text(), QStringLiteral("10000"));
    EXPECT_EQ(w.ResultLine->text(), Q(kRateLines[kJpy]));
}

// The main window's next day: its list, its rate, its day in the caption.
TEST(ConverterFollowing, TakesTheNewDaysList) {
    // The load of the 12th gets kDayBefore: the dollar at 95, the yuan, and no yen.
    ConverterBeside c({Reply::Ok(RatesDocument(kDayBefore))});
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    ConverterWindow* w = c.form->Converter;
    QTest::keyClicks(w->AmountEdit, QStringLiteral("1250"));
    ASSERT_TRUE(c.LoadDay(12));
    // The same window follows the load rather than being replaced.
    ASSERT_EQ(c.form->Converter, w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Пересчёт по курсу ЦБ на 12.12.2026"));
    EXPECT_EQ(c.Items(), (QStringList{QStringLiteral("USD — Доллар США"),
                                      QStringLiteral("CNY — Китайский юань")}));
    // The dollar stays chosen, first in the new list.
    EXPECT_EQ(w->CurrencyList->currentIndex(), 0);
    // The amount typed stays as typed; only the rubles are worked out again.
    EXPECT_EQ(w->AmountEdit->text(), QStringLiteral("1250"));
    // 1 250 × 95 = 118 750; 1 ÷ 95 = 0,010526…
    EXPECT_EQ(w->RublesEdit->text(), QStringLiteral("118 750,00"));
    EXPECT_EQ(w->ResultLine->text(), QStringLiteral("1 USD = 95,0000 руб.; 1 руб. = 0,0105 USD"));
    // Two connections: the start-up and the 12th; the converter asks for nothing itself.
    EXPECT_EQ(c.server.Connections(), 2u);
}

// A currency the new day lacks stays chosen, with empty fields and a line saying so, until
// another is picked; then it leaves the list.
TEST(ConverterFollowing, DayMissingTheCurrencySaysSo) {
    ConverterBeside c({Reply::Ok(RatesDocument(kDayBefore))});
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kJpy));
    ConverterWindow* w = c.form->Converter;
    QTest::keyClicks(w->AmountEdit, QStringLiteral("10000"));
    ASSERT_TRUE(c.LoadDay(12));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Пересчёт по курсу ЦБ на 12.12.2026"));
    EXPECT_EQ(w->CurrencyList->currentText(), QStringLiteral("JPY — Японских иен"));
    // Both fields are empty, the 10 000 typed before included.
    EXPECT_TRUE(w->AmountEdit->text().isEmpty());
    EXPECT_TRUE(w->RublesEdit->text().isEmpty());
    EXPECT_EQ(w->ResultLine->text(), QStringLiteral("Курса JPY на 12.12.2026 нет"));
    // Typing while the chosen currency has no rate converts nothing and keeps the line.
    QTest::keyClicks(w->AmountEdit, QStringLiteral("5"));
    EXPECT_TRUE(w->RublesEdit->text().isEmpty());
    EXPECT_EQ(w->ResultLine->text(), QStringLiteral("Курса JPY на 12.12.2026 нет"));
    EXPECT_FALSE(w->CopyButton->isEnabled());

    // Picking CNY drops JPY, leaving the day's two currencies with CNY at index 1, which converts
    // the 5 still typed.
    w->CurrencyList->setCurrentIndex(1);
    EXPECT_EQ(c.Items(), (QStringList{QStringLiteral("USD — Доллар США"),
                                      QStringLiteral("CNY — Китайский юань")}));
    EXPECT_EQ(w->CurrencyList->currentIndex(), 1);
    // 5 × 131 ÷ 10 = 65,5
    EXPECT_EQ(w->RublesEdit->text(), QStringLiteral("65,50"));
}

// The table's texts come from the network: a rate that does not read converts nothing.
TEST(ConverterFollowing, RateThatDoesNotReadConvertsNothing) {
    // The rate comes with a point, 94.0832, where the others carry a comma; a typed amount accepts
    // a point, a rate text does not.
    ConverterBeside c({Reply::Ok(RatesDocument({{"840", "USD", "1", "Доллар США", "94.0832"}}))});
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    ConverterWindow* w = c.form->Converter;
    QTest::keyClicks(w->AmountEdit, QStringLiteral("1250"));
    ASSERT_TRUE(c.LoadDay(12));
    // The amount typed is kept; only the result is withheld.
    EXPECT_EQ(w->AmountEdit->text(), QStringLiteral("1250"));
    EXPECT_TRUE(w->RublesEdit->text().isEmpty());
    EXPECT_EQ(w->ResultLine->text(), QStringLiteral("Курс USD на 12.12.2026 не читается"));
    EXPECT_FALSE(w->CopyButton->isEnabled());
    EXPECT_TRUE(c.services.Boxes().empty());
}

// A failed load keeps the list, the day and the figures, as the main window keeps its headline.
TEST(ConverterFollowing, FailedLoadKeepsTheList) {
    // NotFound answers the load of the 12th, so it fails with the main window's box.
    ConverterBeside c({NotFound()});
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    ConverterWindow* w = c.form->Converter;
    QTest::keyClicks(w->AmountEdit, QStringLiteral("1250"));
    ASSERT_TRUE(c.LoadDay(12));
    EXPECT_EQ(c.services.Boxes(),
              std::vector<ServiceEvent>{ServiceEvent::Message(Ansi("Курсы валют не загружены!"))});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Пересчёт по курсу ЦБ на 13.12.2026"));
    // kDay's four currencies remain.
    EXPECT_EQ(c.Items().size(), 4);
    EXPECT_EQ(w->RublesEdit->text(), QStringLiteral("117 604,00"));
    EXPECT_EQ(w->ResultLine->text(), Q(kRateLines[kUsd]));
    // It still converts at the rates it kept.
    TypeInto(w->AmountEdit, QStringLiteral("2"));
    EXPECT_EQ(w->RublesEdit->text(), QStringLiteral("188,17"));
}

// Text alone, the amount first whichever field was typed.
TEST(ConverterCopy, PutsTheLineOnTheClipboardAsText) {
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    ConverterWindow& w = c.W();
    EXPECT_FALSE(w.CopyButton->isEnabled());
    QTest::keyClicks(w.AmountEdit, QStringLiteral("1250"));
    QTest::mouseClick(w.CopyButton, Qt::LeftButton);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Only text/plain goes on the clipboard, with no rich format beside it.
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/plain")});
    // Both sides are formatted with groups and two decimals: 1250 becomes 1 250,00.
    EXPECT_EQ(data->text(),
              QStringLiteral("1 250,00 USD = 117 604,00 руб. по курсу ЦБ на 13.12.2026"));

    // With rubles typed last, the line still starts with the currency: 10 000 ÷ 94,0832 =
    // 106,2889…, shown as 106,29.
    TypeInto(w.RublesEdit, QStringLiteral("10000"));
    QTest::mouseClick(w.CopyButton, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("106,29 USD = 10 000,00 руб. по курсу ЦБ на 13.12.2026"));
}

TEST(ConverterKeyboard, TabReachesEveryPartAndEscapeCloses) {
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    ConverterWindow& w = c.W();
    // A converted pair enables Copy, and only an enabled button can take the focus.
    QTest::keyClicks(w.AmountEdit, QStringLiteral("1"));
    std::set<QWidget*> reached;
    // Twelve Tabs, with the focus sampled before each, go round the window's focus chain to meet
    // each of the five parts.
    for (int i = 0; i < 12; ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* part : std::initializer_list<QWidget*>{w.CurrencyList, w.AmountEdit, w.RublesEdit,
                                                         w.ResultLine, w.CopyButton}) {
        EXPECT_TRUE(reached.count(part)) << part->objectName().toStdString();
    }
    // Escape closes the converter alone: the main window stays and its Converter pointer clears.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return c.form->Converter == nullptr; }));
    EXPECT_TRUE(c.form->isVisible());
}

TEST(ConverterKeyboard, ClosesWithTheMainWindow) {
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    // Closing the main window closes the converter too, clearing its pointer.
    c.form->close();
    EXPECT_TRUE(WaitUntil([&] { return c.form->Converter == nullptr; }));
}

QString AccessibleName(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face == nullptr ? QStringLiteral("<none>") : face->text(QAccessible::Name);
}

// Russian names. The line has no name of its own: its accessible name is what it shows, which Qt
// announces as it changes.
TEST(ConverterAccessibility, PartsHaveRussianNamesAndTheLineReadsItsText) {
    ConverterBeside c;
    ASSERT_TRUE(c.exposed);
    ASSERT_TRUE(c.Open(kUsd));
    ConverterWindow& w = c.W();
    const std::pair<QWidget*, QString> parts[] = {
        {&w, QStringLiteral("Пересчёт по курсу ЦБ на 13.12.2026")},
        {w.AmountEdit, QStringLiteral("Сумма в USD")},
        {w.RublesEdit, QStringLiteral("Сумма в рублях")},
        {w.ResultLine, Q(kRateLines[kUsd])},
        {w.CopyButton, QStringLiteral("Копировать пересчёт в буфер обмена")},
    };
    for (const auto& [widget, name] : parts)
        EXPECT_EQ(AccessibleName(widget), name) << widget->objectName().toStdString();
    // The converter is reported as a window of its own.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&w)->role(), QAccessible::Window);
    // A list's name under Linux is the item chosen; what it is comes from its label.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.CurrencyList);
    ASSERT_NE(list, nullptr);
    // The list's Value is the chosen item's text.
    EXPECT_EQ(list->text(QAccessible::Value), QStringLiteral("USD — Доллар США"));
    QStringList labels;
    // Label relations give the accessible objects that label the list; one is expected, «Валюта:».
    for (const auto& [label, relation] : list->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Валюта:")});

    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.ResultLine)->role(), QAccessible::StaticText);
    // An x makes the line a refusal; its name must follow, since it is its text.
    QTest::keyClicks(w.AmountEdit, QStringLiteral("x"));
    EXPECT_EQ(AccessibleName(w.ResultLine), w.ResultLine->text());
    EXPECT_TRUE(w.ResultLine->text().startsWith(QStringLiteral("Сумма в USD: ")));
    // Choosing JPY renames the amount field after the new currency.
    w.CurrencyList->setCurrentIndex(kJpy);
    EXPECT_EQ(AccessibleName(w.AmountEdit), QStringLiteral("Сумма в JPY"));
}

}  // namespace
}  // namespace kursy::test
