/*
 * Tests how TMonthCalendar keeps its selected date between an optional minimum and maximum. A
 * table drives single calls against a fixed starting range and checks all three values and the
 * OnChanged count. A refused call must throw EDateTimeError with an exact message and change
 * nothing. Bounds are compared by day, not by time. Other tests cover the start state, the date
 * format of the message, the unbounded range and a refused minimum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/date_time.h"
#include "platform/core/regional_settings.h"
#include "platform/vcl/month_calendar.h"

namespace kursy {
namespace {

// Adds a fraction of a day to the encoded date, so Day(2003, 6, 1, 0.5) is noon on 1 June.
TDateTime Day(int year, int month, int day, double time = 0) {
    return TDateTime{EncodeDate(year, month, day).Value + time};
}

TEST(MonthCalendar, StartsWithoutBoundsOnToday) {
    TDateTime before = Now();
    const RegionalSettings russian = RegionalSettings::Russian();
    TMonthCalendar calendar(russian);
    TDateTime after = Now();
    // Both bounds start at zero, which the cleared rows of the table below show to mean no bound.
    EXPECT_EQ(calendar.MinDate().Value, 0);
    EXPECT_EQ(calendar.MaxDate().Value, 0);
    // Construction falls between the two Now() reads, so the selected date must lie between them.
    EXPECT_GE(calendar.Date().Value, before.Value);
    EXPECT_LE(calendar.Date().Value, after.Value);
}

enum class Op { SetMinDate, SetMaxDate, SetDate };

struct RangeCase {
    const char* name;
    Op op;
    TDateTime value;
    TDateTime wantMin, wantMax, wantDate;
    const char* error;  // nullptr: accepted
};

// Every case starts from 1 to 20 June 2003 (bounds at noon) with 10 June selected.
const TDateTime kMin = Day(2003, 6, 1, 0.5);
const TDateTime kMax = Day(2003, 6, 20, 0.5);
const TDateTime kDate = Day(2003, 6, 10, 0.25);

class CalendarRange : public testing::TestWithParam<RangeCase> {
  protected:
    CalendarRange() {
        calendar.SetDate(kDate);
        calendar.SetMaxDate(kMax);
        calendar.SetMinDate(kMin);
        // Attached after the three setup calls, so only the call under test is counted.
        calendar.OnChanged = [this] { ++notified; };
    }

    RegionalSettings settings = RegionalSettings::Russian();
    TMonthCalendar calendar{settings};
    int notified = 0;
};

TEST_P(CalendarRange, FollowsTheRangeRules) {
    const RangeCase& c = GetParam();
    auto assign = [&] {
        if (c.op == Op::SetMinDate) calendar.SetMinDate(c.value);
        if (c.op == Op::SetMaxDate) calendar.SetMaxDate(c.value);
        if (c.op == Op::SetDate) calendar.SetDate(c.value);
    };
    // FAIL() ends the test at once, so the checks below run only after the expected throw or after
    // a plain call.
    if (c.error != nullptr) {
        try {
            assign();
            FAIL() << "accepted";
        } catch (const EDateTimeError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    } else {
        assign();
    }
    EXPECT_EQ(calendar.MinDate(), c.wantMin);
    EXPECT_EQ(calendar.MaxDate(), c.wantMax);
    EXPECT_EQ(calendar.Date(), c.wantDate);
    // An accepted call notifies once and a refused one not at all.
    EXPECT_EQ(notified, c.error != nullptr ? 0 : 1);
}

// Each message names the bound crossed, in the Russian settings' day.month.year form. A maximum
// set below the minimum reports the minimum, and a minimum set above the maximum reports the
// maximum.
constexpr const char* kAboveMax = "Date exceeds maximum of 20.06.2003";
constexpr const char* kBelowMin = "Date is less than minimum of 01.06.2003";

// Edge days pass whatever their time because only the day is compared: 20 June at 0.99 is within a
// maximum of 20 June at noon. A new maximum before the selected date pulls the date to it, time
// included, while one on the same day leaves it. A new minimum after the date pushes the date up
// the same way.
INSTANTIATE_TEST_SUITE_P(
    Rules, CalendarRange,
    testing::Values(
        RangeCase{"DateInside", Op::SetDate, Day(2003, 6, 15), kMin, kMax, Day(2003, 6, 15),
                  nullptr},
        RangeCase{"DateOnLastDayLate", Op::SetDate, Day(2003, 6, 20, 0.99), kMin, kMax,
                  Day(2003, 6, 20, 0.99), nullptr},
        RangeCase{"DateOnFirstDayEarly", Op::SetDate, Day(2003, 6, 1), kMin, kMax, Day(2003, 6, 1),
                  nullptr},
        RangeCase{"DateAfterLastDay", Op::SetDate, Day(2003, 6, 21), kMin, kMax, kDate, kAboveMax},
        RangeCase{"DateBeforeFirstDay", Op::SetDate, Day(2003, 5, 31, 0.99), kMin, kMax, kDate,
                  kBelowMin},
        RangeCase{"MaxBeforeMin", Op::SetMaxDate, Day(2003, 5, 31, 0.99), kMin, kMax, kDate,
                  kBelowMin},
        RangeCase{"MaxOnMinDayEarlier", Op::SetMaxDate, Day(2003, 6, 1), kMin, Day(2003, 6, 1),
                  Day(2003, 6, 1), nullptr},
        RangeCase{"MaxBeforeDateMovesIt", Op::SetMaxDate, Day(2003, 6, 5, 0.75), kMin,
                  Day(2003, 6, 5, 0.75), Day(2003, 6, 5, 0.75), nullptr},
        RangeCase{"MaxOnDateDayKeepsIt", Op::SetMaxDate, Day(2003, 6, 10, 0.1), kMin,
                  Day(2003, 6, 10, 0.1), kDate, nullptr},
        RangeCase{"MaxCleared", Op::SetMaxDate, TDateTime{}, kMin, TDateTime{}, kDate, nullptr},
        RangeCase{"MinAfterMax", Op::SetMinDate, Day(2003, 6, 21), kMin, kMax, kDate, kAboveMax},
        RangeCase{"MinOnMaxDayLater", Op::SetMinDate, Day(2003, 6, 20, 0.9), Day(2003, 6, 20, 0.9),
                  kMax, Day(2003, 6, 20, 0.9), nullptr},
        RangeCase{"MinAfterDateMovesIt", Op::SetMinDate, Day(2003, 6, 15), Day(2003, 6, 15), kMax,
                  Day(2003, 6, 15), nullptr},
        RangeCase{"MinCleared", Op::SetMinDate, TDateTime{}, TDateTime{}, kMax, kDate, nullptr}),
    [](const testing::TestParamInfo<RangeCase>& p) { return std::string(p.param.name); });

// The same refusal gives the bound in this settings' month/day/year order.
TEST(MonthCalendar, NamesTheBoundInTheCalendarsDateFormat) {
    RegionalSettings us{"MM/dd/yyyy", '/'};
    TMonthCalendar calendar(us);
    calendar.SetMaxDate(Day(2003, 6, 20));
    try {
        calendar.SetDate(Day(2003, 7, 1));
        FAIL() << "accepted";
    } catch (const EDateTimeError& e) {
        EXPECT_STREQ(e.what(), "Date exceeds maximum of 06/20/2003");
    }
}

// With no bounds, days as far apart as 1900 and 9999 are both taken.
TEST(MonthCalendar, WithoutBoundsTakesAnyDay) {
    const RegionalSettings russian = RegionalSettings::Russian();
    TMonthCalendar calendar(russian);
    calendar.SetDate(Day(1900, 1, 1));
    EXPECT_EQ(calendar.Date(), Day(1900, 1, 1));
    calendar.SetDate(Day(9999, 12, 31));
    EXPECT_EQ(calendar.Date(), Day(9999, 12, 31));
}

// The maximum is 30 June 1992 (29 June at 0.6 plus one day), so a minimum of 1 July lies past it.
// The refusal names the maximum, and the minimum stays unset.
TEST(MonthCalendar, StartUpBeforeTheFirstDayRefusesTheFirstDay) {
    const RegionalSettings russian = RegionalSettings::Russian();
    TMonthCalendar calendar(russian);
    TDateTime now = Day(1992, 6, 29, 0.6);
    calendar.SetMaxDate(TDateTime{now.Value + 1});
    calendar.SetDate(now);
    try {
        calendar.SetMinDate(Day(1992, 7, 1));
        FAIL() << "accepted";
    } catch (const EDateTimeError& e) {
        EXPECT_STREQ(e.what(), "Date exceeds maximum of 30.06.1992");
    }
    EXPECT_EQ(calendar.MinDate().Value, 0);
}

}  // namespace
}  // namespace kursy
