#include <gtest/gtest.h>

#include "rates/series_figures.h"

namespace kursy {
namespace {

struct Start {
    SeriesPeriod period;
    DateParts end;
    DateParts start;
};

// The same day months before, the month's last day where it has none, never before 01.07.1992.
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

// The code comes from the network: nothing of it but letters and digits reaches a file name.
TEST(ChartFileName, KeepsOnlyLettersAndDigitsOfTheCode) {
    const TDateTime from = EncodeDate(2025, 12, 13);
    const TDateTime to = EncodeDate(2026, 12, 13);
    EXPECT_EQ(ChartFileName("USD", "R01235", from, to), "kursy-USD-2025-12-13-2026-12-13.png");
    EXPECT_EQ(ChartFileName("../../etc/x", "R01235", from, to),
              "kursy-etcx-2025-12-13-2026-12-13.png");
    EXPECT_EQ(ChartFileName("/\xC4\xEE", "R01235", from, to),
              "kursy-R01235-2025-12-13-2026-12-13.png");
}

// Four decimals and a comma as the bank writes rates; the short form drops trailing zeros.
TEST(RateText, WritesACommaAndFourDecimals) {
    EXPECT_EQ(RateText(59.6), "59,6000");
    EXPECT_EQ(RateText(0.00596), "0,0060");
    EXPECT_EQ(ShortRateText(104.2), "104,2");
    EXPECT_EQ(ShortRateText(60), "60");
    EXPECT_EQ(ShortRateText(77.8009), "77,8009");
}

}  // namespace
}  // namespace kursy
