/*
 * Tests that SetCalendarRange limits a month calendar to days from 1 July 1992 to the day after
 * the given now. SelectDay either moves the calendar to the given day or throws EUsage and leaves
 * it on now. The refusal quotes the text as typed, the day it was read as in ISO form, and both
 * ends of the range.
 */
#include "cli/select_day.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/usage_error.h"
#include "rates/calendar_range.h"

namespace kursy {
namespace {

// 18:00 on 10 May 2024, three quarters into the day. The hour does not change the range, whose
// last day is 11 May.
const TDateTime kNow{EncodeDate(2024, 5, 10).Value + 0.75};

struct DayCase {
    const char* name;
    TDateTime day;
    bool selectable;
};

class CalendarRange : public testing::TestWithParam<DayCase> {};

TEST_P(CalendarRange, TakesADayOnlyFromTheFirstOfJuly1992ToTomorrow) {
    const RegionalSettings settings = RegionalSettings::Russian();
    TMonthCalendar calendar(settings);
    SetCalendarRange(calendar, kNow);

    if (GetParam().selectable) {
        SelectDay(calendar, GetParam().day, "as given");
        EXPECT_EQ(calendar.Date(), GetParam().day);
    } else {
        EXPECT_THROW(SelectDay(calendar, GetParam().day, "as given"), EUsage);
        // A refused day leaves the calendar on the day SetCalendarRange set, which is kNow.
        EXPECT_EQ(calendar.Date(), kNow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Days, CalendarRange,
    testing::Values(DayCase{"first_day", EncodeDate(1992, 7, 1), true},
                    DayCase{"day_before_the_first", EncodeDate(1992, 6, 30), false},
                    DayCase{"today", EncodeDate(2024, 5, 10), true},
                    DayCase{"tomorrow_late", TDateTime{EncodeDate(2024, 5, 11).Value + 0.99}, true},
                    DayCase{"day_after_tomorrow", EncodeDate(2024, 5, 12), false},
                    DayCase{"two_digit_year_read_literally", EncodeDate(3, 6, 21), false}),
    [](const testing::TestParamInfo<DayCase>& row) { return std::string(row.param.name); });

TEST(CalendarRange, TheRefusalNamesTheDayReadAndTheRange) {
    const RegionalSettings settings = RegionalSettings::Russian();
    TMonthCalendar calendar(settings);
    SetCalendarRange(calendar, kNow);

    try {
        // The third argument is the text as typed; the message quotes it beside the day read from
        // it.
        SelectDay(calendar, EncodeDate(3, 6, 21), "21.06.03");
        FAIL() << "no usage error";
    } catch (const EUsage& e) {
        EXPECT_STREQ(e.what(),
                     "'21.06.03' reads as 0003-06-21, outside the range 1992-07-01 to 2024-05-11");
    }
}

}  // namespace
}  // namespace kursy
