/*
 * Checks the helpers in rates/series_figures against fixed expected outputs. ChartFileName builds
 * an image name from a currency code, an ID and a period. RateText and ShortRateText write rates
 * with a comma. ScaleOf picks a value axis from the lowest and highest rate. CalendarTicks picks
 * dates for the time axis. FiguresOf and SummaryLine describe a series in one sentence, and
 * ChartTitle names the currency and the period. The scale and tick rules are tested as tables of
 * cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rates/series_figures.h"

namespace kursy {
namespace {

// The code comes from the network: nothing of it but letters and digits reaches a file name.
TEST(ChartFileName, KeepsOnlyLettersAndDigitsOfTheCode) {
    const TDateTime from = EncodeDate(2025, 12, 13);
    const TDateTime to = EncodeDate(2026, 12, 13);
    // The name is kursy-, the code, the two days as year-month-day, and .png.
    EXPECT_EQ(ChartFileName("USD", "R01235", from, to), "kursy-USD-2025-12-13-2026-12-13.png");
    // Dots and slashes are dropped, so the name cannot reach another folder; etc and x run
    // together as etcx.
    EXPECT_EQ(ChartFileName("../../etc/x", "R01235", from, to),
              "kursy-etcx-2025-12-13-2026-12-13.png");
    // Filtering leaves nothing of this code, so the ID passed as the second argument names the
    // file instead.
    EXPECT_EQ(ChartFileName("/\xC4\xEE", "R01235", from, to),
              "kursy-R01235-2025-12-13-2026-12-13.png");
}

// Four decimals and a comma as the bank writes rates; the short form drops trailing zeros.
TEST(RateText, WritesACommaAndFourDecimals) {
    // RateText rounds to four decimals, so 0.00596 becomes 0,0060.
    EXPECT_EQ(RateText(59.6), "59,6000");
    EXPECT_EQ(RateText(0.00596), "0,0060");
    EXPECT_EQ(ShortRateText(104.2), "104,2");
    // With every decimal a zero, the comma goes too.
    EXPECT_EQ(ShortRateText(60), "60");
    EXPECT_EQ(ShortRateText(77.8009), "77,8009");
}

struct ScaleCase {
    const char* name;
    double low;
    double high;
    RateScale scale;
};

class RateScales : public testing::TestWithParam<ScaleCase> {};

// Round ticks close around the rates; positive rates never get a negative axis.
TEST_P(RateScales, AreRoundAndClose) {
    const ScaleCase& c = GetParam();
    // Min, Max and Step are compared within a tolerance. Min must also be at least 0 and strictly
    // below low, and Max strictly above high, so even the flat 100 to 100 case gets a real range.
    const RateScale scale = ScaleOf(c.low, c.high);
    EXPECT_NEAR(scale.Min, c.scale.Min, 1e-9);
    EXPECT_NEAR(scale.Max, c.scale.Max, 1e-9);
    EXPECT_NEAR(scale.Step, c.scale.Step, 1e-12);
    EXPECT_EQ(scale.Intervals, c.scale.Intervals);
    EXPECT_EQ(scale.Decimals, c.scale.Decimals);
    EXPECT_GE(scale.Min, 0);
    EXPECT_LT(scale.Min, c.low);
    EXPECT_GT(scale.Max, c.high);
}

// In every case Intervals × Step = Max − Min: Year gives (105 − 75) / 5 = 6, and Small gives
// (0.06125 − 0.0595) / 0.00025 = 7. Decimals is large enough to print the step, so 0.5 needs 1 and
// 0.00025 needs 5. In NearZero, 0.5 leaves room below only down to 0, and the axis ends at 120,
// six steps of 20.
INSTANTIATE_TEST_SUITE_P(Rates, RateScales,
                         testing::Values(
                             // USD over all time: 0,125 new rubles in 1992 to 120.
                             ScaleCase{"AllTime", 0.125, 120, {0, 125, 25, 5, 0}},
                             ScaleCase{"Year", 78.1, 104.2, {75, 105, 5, 6, 0}},
                             ScaleCase{"Flat", 100, 100, {99, 101, 0.5, 4, 1}},
                             ScaleCase{"NearZero", 0.5, 100, {0, 120, 20, 6, 0}},
                             ScaleCase{"Small", 0.0596, 0.0612, {0.0595, 0.06125, 0.00025, 7, 5}}),
                         [](const testing::TestParamInfo<ScaleCase>& row) {
                             return row.param.name;
                         });

struct TicksCase {
    const char* name;
    DateParts from;
    DateParts to;
    // An upper bound: the chosen stride may give fewer ticks but never more.
    int maxTicks;
    std::vector<std::string> ticks;  // yyyy-mm-dd
};

class DayTicks : public testing::TestWithParam<TicksCase> {};

// Month starts up to about two years, year starts beyond, Mondays where a period holds fewer than
// two month starts; every stride on the calendar's own boundaries.
TEST_P(DayTicks, FallOnCalendarBoundaries) {
    const TicksCase& c = GetParam();
    std::vector<std::string> ticks;
    // Ticks are compared as text, so a mismatch prints readable days.
    for (const TDateTime day :
         CalendarTicks(EncodeDate(c.from.Year, c.from.Month, c.from.Day),
                       EncodeDate(c.to.Year, c.to.Month, c.to.Day), c.maxTicks)) {
        const DateParts parts = DecodeDate(day);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.Year, parts.Month, parts.Day);
        ticks.emplace_back(text);
    }
    EXPECT_EQ(ticks, c.ticks);
}

// Both ends of the period are included, so a period that starts on a month start gets a tick
// there. With 12 allowed ticks a year gets each month, and with 6 every second month starting from
// January. Two years with 8 allowed ticks fall on quarters. A month holding only one month start
// falls back to Mondays. Over decades, ticks fall on first days of years divisible by five.
INSTANTIATE_TEST_SUITE_P(
    Periods, DayTicks,
    testing::Values(
        TicksCase{
            "YearMonthly",
            {2025, 12, 13},
            {2026, 12, 13},
            12,
            {"2026-01-01", "2026-02-01", "2026-03-01", "2026-04-01", "2026-05-01", "2026-06-01",
             "2026-07-01", "2026-08-01", "2026-09-01", "2026-10-01", "2026-11-01", "2026-12-01"}},
        TicksCase{
            "YearEveryTwoMonths",
            {2025, 12, 13},
            {2026, 12, 13},
            6,
            {"2026-01-01", "2026-03-01", "2026-05-01", "2026-07-01", "2026-09-01", "2026-11-01"}},
        TicksCase{"TwoYearsOnQuarters",
                  {2024, 12, 13},
                  {2026, 12, 13},
                  8,
                  {"2025-01-01", "2025-04-01", "2025-07-01", "2025-10-01", "2026-01-01",
                   "2026-04-01", "2026-07-01", "2026-10-01"}},
        TicksCase{
            "MonthFromAMonthStart", {2026, 11, 1}, {2026, 12, 1}, 8, {"2026-11-01", "2026-12-01"}},
        TicksCase{"MonthOnMondays",
                  {2026, 11, 13},
                  {2026, 12, 13},
                  8,
                  {"2026-11-16", "2026-11-23", "2026-11-30", "2026-12-07"}},
        TicksCase{"FiveYears",
                  {2021, 12, 13},
                  {2026, 12, 13},
                  8,
                  {"2022-01-01", "2023-01-01", "2024-01-01", "2025-01-01", "2026-01-01"}},
        TicksCase{"AllTimeEveryFiveYears",
                  {1992, 7, 1},
                  {2026, 12, 13},
                  8,
                  {"1995-01-01", "2000-01-01", "2005-01-01", "2010-01-01", "2015-01-01",
                   "2020-01-01", "2025-01-01"}}),
    [](const testing::TestParamInfo<TicksCase>& row) { return row.param.name; });

// TRY's nominal went from 1 to 10: the table shows 02.11.2021 as 1 / 7,3400, the summary scales it
// to 10 and says so; figures of records at the chart's nominal need no unit.
TEST(SummaryLine, NamesTheUnitOfAFigureScaledFromAnotherNominal) {
    Series series;
    series.From = EncodeDate(2021, 11, 1);
    series.To = EncodeDate(2021, 12, 31);
    // Each record gives Day, NominalText, ValueText, Nominal, Value and UnitRate.
    series.Records = {{EncodeDate(2021, 11, 2), "1", "7,3400", 1, 7.34, 7.34},
                      {EncodeDate(2021, 12, 1), "10", "50,0000", 10, 50, 5},
                      {EncodeDate(2021, 12, 30), "10", "52,0000", 10, 52, 5.2}};
    // The chart's nominal is the last record's 10. The first record's 7,34 per unit therefore
    // becomes 73,4 and is the maximum. The change is 52 − 73,4 = −21,4, and −21,4 / 73,4 is −29,16
    // %. The Russian settings give dotted dates and comma decimals.
    EXPECT_EQ(SummaryLine(FiguresOf(series), "TRY", RegionalSettings::Russian()),
              Ansi("Последний курс 52,0000 (30.12.2021), изменение -21,4000 (-29,16 %), минимум "
                   "50,0000 (01.12.2021), максимум 73,4000 руб. за 10 TRY (02.11.2021)"));
}

TEST(ChartTitle, NamesTheCurrencyAndThePeriod) {
    // The period's dates follow the given pattern and separator, not the Russian default.
    EXPECT_EQ(ChartTitle(Ansi("Турецкая лира"), "TRY", EncodeDate(2021, 11, 1),
                         EncodeDate(2022, 1, 31), RegionalSettings{"MM/dd/yyyy", '/'}),
              Ansi("Турецкая лира (TRY), 11/01/2021 — 01/31/2022"));
}

}  // namespace
}  // namespace kursy
