#include <gtest/gtest.h>

#include "rates/calendar_range.h"
#include "rates/day_text.h"
#include "rates/redenomination.h"
#include "rates/series_period.h"

namespace kursy {
namespace {

struct DottedCase {
    const char* name;
    const char* text;
    const char* iso;  // null: names no day
};

void PrintTo(const DottedCase& c, std::ostream* os) {
    *os << c.name;
}

class DottedDays : public testing::TestWithParam<DottedCase> {};

// Only the bank's own dd.mm.yyyy of a day that exists reads; the user's format plays no part.
TEST_P(DottedDays, ReadStrictly) {
    const std::optional<TDateTime> day = ReadDottedDay(GetParam().text);
    if (GetParam().iso == nullptr) {
        EXPECT_FALSE(day.has_value()) << IsoDayText(*day);
    } else {
        ASSERT_TRUE(day.has_value());
        EXPECT_EQ(IsoDayText(*day), GetParam().iso);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, DottedDays,
                         testing::Values(DottedCase{"TheBanks", "21.06.2003", "2003-06-21"},
                                         DottedCase{"LeapDay", "29.02.2024", "2024-02-29"},
                                         DottedCase{"NoSuchDay", "29.02.2023", nullptr},
                                         DottedCase{"MonthThirteen", "01.13.2003", nullptr},
                                         DottedCase{"YearZero", "01.01.0000", nullptr},
                                         DottedCase{"Iso", "2003-06-21", nullptr},
                                         DottedCase{"OneDigitDay", "1.06.2003", nullptr},
                                         DottedCase{"Signed", "+1.06.2003", nullptr},
                                         DottedCase{"SpaceInside", " 1.06.2003", nullptr},
                                         DottedCase{"TrailingBlank", "21.06.2003 ", nullptr},
                                         DottedCase{"Slashes", "21/06/2003", nullptr},
                                         DottedCase{"Empty", "", nullptr}),
                         [](const testing::TestParamInfo<DottedCase>& row) {
                             return std::string(row.param.name);
                         });

// Four digits of year whatever its size, so that a two-digit year typed by mistake shows.
TEST(IsoDayText, WritesEveryFieldInFullAndDropsTheTime) {
    EXPECT_EQ(IsoDayText(EncodeDate(18, 9, 1)), "0018-09-01");
    EXPECT_EQ(IsoDayText(TDateTime{EncodeDate(2024, 5, 10).Value + 0.75}), "2024-05-10");
    EXPECT_EQ(IsoDayText(EncodeDate(9999, 12, 31)), "9999-12-31");
}

struct Before {
    int months;
    DateParts end;
    DateParts start;
};

// The same day months before, the month's last day where it has none, never before 01.07.1992.
TEST(MonthsBefore, CountsBackWholeMonths) {
    const Before cases[] = {
        {kMonthPeriod, {2026, 12, 13}, {2026, 11, 13}},
        {kMonthPeriod, {2026, 3, 31}, {2026, 2, 28}},
        {kMonthPeriod, {2024, 3, 31}, {2024, 2, 29}},
        {kMonthPeriod, {2026, 1, 15}, {2025, 12, 15}},
        {kQuarterPeriod, {2026, 5, 31}, {2026, 2, 28}},
        {kYearPeriod, {2024, 2, 29}, {2023, 2, 28}},
        {kYearPeriod, {2023, 2, 28}, {2022, 2, 28}},
        {kFiveYearPeriod, {2026, 12, 13}, {2021, 12, 13}},
        {kFiveYearPeriod, {1995, 3, 1}, {1992, 7, 1}},
        {kYearPeriod, {1993, 6, 30}, {1992, 7, 1}},
        {kYearPeriod, {1993, 7, 1}, {1992, 7, 1}},
        {kMonthPeriod, {1992, 7, 15}, {1992, 7, 1}},
        // Earlier than any TDateTime: still the first day, no failure.
        {kYearPeriod, {1, 6, 1}, {1992, 7, 1}},
    };
    for (const Before& c : cases) {
        const DateParts start =
            DecodeDate(MonthsBefore(EncodeDate(c.end.Year, c.end.Month, c.end.Day), c.months));
        EXPECT_EQ(start.Year * 10000 + start.Month * 100 + start.Day,
                  c.start.Year * 10000 + c.start.Month * 100 + c.start.Day)
            << c.months << " before " << c.end.Year << "-" << c.end.Month << "-" << c.end.Day;
    }
}

TEST(MonthsBefore, StartsAtMidnightWhateverTheHour) {
    EXPECT_EQ(MonthsBefore(TDateTime{EncodeDate(2024, 5, 10).Value + 0.75}, kYearPeriod),
              EncodeDate(2023, 5, 10));
}

struct Start {
    SeriesPeriod period;
    DateParts end;
    DateParts start;
};

// Each button's period is whole months back from its end, all time from the first day.
TEST(PeriodStart, CountsBackWholeMonths) {
    const Start cases[] = {
        {SeriesPeriod::Month, {2026, 12, 13}, {2026, 11, 13}},
        {SeriesPeriod::Month, {2026, 3, 31}, {2026, 2, 28}},
        {SeriesPeriod::Month, {2024, 3, 31}, {2024, 2, 29}},
        {SeriesPeriod::Month, {2026, 1, 15}, {2025, 12, 15}},
        {SeriesPeriod::Quarter, {2026, 5, 31}, {2026, 2, 28}},
        {SeriesPeriod::Year, {2024, 2, 29}, {2023, 2, 28}},
        {SeriesPeriod::FiveYears, {2026, 12, 13}, {2021, 12, 13}},
        {SeriesPeriod::FiveYears, {1995, 3, 1}, {1992, 7, 1}},
        {SeriesPeriod::Year, {1993, 6, 30}, {1992, 7, 1}},
        {SeriesPeriod::AllTime, {2026, 12, 13}, {1992, 7, 1}},
    };
    for (const Start& c : cases) {
        const DateParts start =
            DecodeDate(PeriodStart(c.period, EncodeDate(c.end.Year, c.end.Month, c.end.Day)));
        EXPECT_EQ(start.Year * 10000 + start.Month * 100 + start.Day,
                  c.start.Year * 10000 + c.start.Month * 100 + c.start.Day)
            << static_cast<int>(c.period) << " to " << c.end.Year << "-" << c.end.Month << "-"
            << c.end.Day;
    }
}

TEST(CalendarRange, RunsFromTheFirstDayToTomorrow) {
    EXPECT_EQ(FirstRatesDay(), EncodeDate(1992, 7, 1));
    EXPECT_EQ(DecodeDate(LastRatesDay(TDateTime{EncodeDate(2024, 12, 31).Value + 0.5})).Year, 2025);
}

// A rate set on the last day of 1997 is in old rubles; one of 1 January 1998 is not.
TEST(Redenomination, FallsOnTheFirstDayOf1998) {
    EXPECT_TRUE(InOldRubles(TDateTime{EncodeDate(1998, 1, 1).Value - 0.25}));
    EXPECT_FALSE(InOldRubles(EncodeDate(1998, 1, 1)));
    EXPECT_EQ(RedenominationDay(), EncodeDate(1998, 1, 1));
}

}  // namespace
}  // namespace kursy
