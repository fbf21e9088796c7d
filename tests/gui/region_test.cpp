/*
 * Covers two things. First, the calendar's month button, its month menu and its weekday header use
 * the language of the region passed to the window. Second, RegionLocale and TranslationLanguage
 * fall back to Russian when the locale names no region: C, POSIX, their suffixed forms, an unset
 * environment or an uninstalled name. The environment cases are set up with ScopedVariable, which
 * restores LC_ALL, LC_TIME and LANG when the test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/application.h"
#include "platform/ui/region_locale.h"
#include "tests/gui/gui_support.h"

namespace kursy::test {
namespace {

struct NamesCase {
    const char* name;
    QLocale region;
    const char* march;    // the month button on 15.03.2022
    const char* january;  // first and last entries of the month menu
    const char* december;
    QStringList weekHeader;  // left to right
};
// gtest prints each case by its name instead of dumping the struct's bytes.
void PrintTo(const NamesCase& row, std::ostream* out) {
    *out << row.name;
}

class CalendarNames : public testing::TestWithParam<NamesCase> {};

// Whatever Qt's own system locale (C in these tests), the calendar speaks the region's language.
TEST_P(CalendarNames, FollowTheRegion) {
    const NamesCase& c = GetParam();
    // Each case builds its own window in that case's region.
    const IdleWindow window(c.region);
    ASSERT_TRUE(window.exposed);

    const QCalendarWidget& calendar = *window.form->MonthCalendar1View->Calendar();
    // These object names are the ones Qt gives the calendar's internal widgets.
    auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QString::fromUtf8(c.march));
    const QList<QAction*> months = month->menu()->actions();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.front()->text(), QString::fromUtf8(c.january));
    EXPECT_EQ(months.back()->text(), QString::fromUtf8(c.december));

    auto* days = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    QStringList header;
    // Row 0 holds the weekday names. Empty header cells are skipped, so only the names themselves
    // are compared.
    for (int col = 0; col < days->model()->columnCount(); ++col) {
        const QString name = days->model()->data(days->model()->index(0, col)).toString();
        if (!name.isEmpty()) header << name;
    }
    EXPECT_EQ(header, c.weekHeader);
}

// Test names come from the name field, for example Regions/CalendarNames.FollowTheRegion/German.
INSTANTIATE_TEST_SUITE_P(
    Regions, CalendarNames,
    testing::Values(NamesCase{"Russian",
                              {QLocale::Russian, QLocale::Russia},
                              "март",
                              "январь",
                              "декабрь",
                              {"пн", "вт", "ср", "чт", "пт", "сб", "вс"}},
                    NamesCase{"German",
                              QLocale(QStringLiteral("de_DE")),
                              "März",
                              "Januar",
                              "Dezember",
                              {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."}},
                    NamesCase{"UnitedStates",
                              QLocale(QStringLiteral("en_US")),
                              "March",
                              "January",
                              "December",
                              {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}}),
    [](const testing::TestParamInfo<NamesCase>& row) { return std::string(row.param.name); });

// Sets or clears one variable of the environment for as long as it lives.
class ScopedVariable {
  public:
    // The old value is saved before anything changes, and a null value unsets the variable.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    // Restores the saved value, or unsets the variable if there was none. Locals are destroyed in
    // reverse order, so overlapping scopes for the same name unwind correctly.
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; string literals are used
    // here.
    const char* name_;
    std::optional<std::string> old_;
};

// A null field leaves that variable unset.
struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcTime;
    const char* lang;
};
void PrintTo(const LocaleCase& row, std::ostream* out) {
    *out << row.name;
}

class RegionOfTheUser : public testing::TestWithParam<LocaleCase> {};

// The same rule as the date texts: the C/POSIX locale names no region, nor does one that is not
// installed (these machines have none but C), and the program's own region, Russian, applies.
TEST_P(RegionOfTheUser, IsRussianWhenTheLocaleNamesNone) {
    const LocaleCase& c = GetParam();
    // All three variables are set in every case, so values from the runner's own environment
    // cannot decide the result.
    ScopedVariable all("LC_ALL", c.lcAll);
    ScopedVariable time("LC_TIME", c.lcTime);
    ScopedVariable lang("LANG", c.lang);
    const QLocale region = RegionLocale();
    EXPECT_EQ(region.language(), QLocale::Russian);
    EXPECT_EQ(region.territory(), QLocale::Russia);
    EXPECT_EQ(region.standaloneMonthName(3), QStringLiteral("март"));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, RegionOfTheUser,
    testing::Values(LocaleCase{"C", "C", nullptr, nullptr},
                    LocaleCase{"Posix", "POSIX", nullptr, nullptr},
                    LocaleCase{"CUtf8", "C.UTF-8", nullptr, nullptr},
                    LocaleCase{"CEuro", "C@euro", nullptr, nullptr},
                    LocaleCase{"TimeOverLang", nullptr, "C", "de_DE.UTF-8"},
                    LocaleCase{"Unset", nullptr, nullptr, nullptr},
                    LocaleCase{"NotInstalled", nullptr, nullptr, "xx_YY.UTF-8"}),
    [](const testing::TestParamInfo<LocaleCase>& row) { return std::string(row.param.name); });

// A named locale is used as given, while an empty name, C, C@euro and POSIX.UTF-8 all fall back to
// Russian, so codeset and modifier suffixes do not stop the fallback.
TEST(RegionLocale, IsTheNamedLocaleOtherwise) {
    EXPECT_EQ(RegionLocale("de_DE.UTF-8").language(), QLocale::German);
    EXPECT_EQ(RegionLocale("en_US.UTF-8").firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(RegionLocale("").language(), QLocale::Russian);
    EXPECT_EQ(RegionLocale("C").language(), QLocale::Russian);
    EXPECT_EQ(RegionLocale("C@euro").language(), QLocale::Russian);
    EXPECT_EQ(RegionLocale("POSIX.UTF-8").language(), QLocale::Russian);
}

// The C locale maps to Russian, while a named locale keeps its own language.
TEST(TranslationLanguage, IsRussianWhenTheMessagesLocaleNamesNone) {
    EXPECT_EQ(TranslationLanguage(QLocale::c()).language(), QLocale::Russian);
    EXPECT_EQ(TranslationLanguage(QLocale(QStringLiteral("de_DE"))).language(), QLocale::German);
}

}  // namespace
}  // namespace kursy::test
