/*
 * Tests that ReadSeriesRange turns optional --from and --to texts into a range of whole days,
 * given a fixed now and the user's regional settings. When --to is absent it is the day of now.
 * When --from is absent it is a year before --to, but never before 1 July 1992. Both ends must lie
 * between 1 July 1992 and the day after now, and --from must not come after --to. Each refusal is
 * an EUsage, and the test checks a piece of its message.
 */
#include "cli/series_range.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/usage_error.h"
#include "rates/day_text.h"

namespace kursy {
namespace {

// 18:00 on 10 May 2024: --to defaults to 10 May with the hour dropped, while 11 May is still
// allowed.
const TDateTime kNow{EncodeDate(2024, 5, 10).Value + 0.75};

struct RangeCase {
    const char* name;
    std::optional<std::string> from;
    std::optional<std::string> to;
    const char* isoFrom;  // null: a usage error that says
    const char* isoTo;
    // An empty string matches any message, so successful cases need not set it.
    const char* says = "";
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

// For example, a year before 29.02.2024 has no 29 February, so the default start is 28 February
// 2023.
const RangeCase kRanges[] = {
    {"DefaultsAreTheYearToToday", std::nullopt, std::nullopt, "2023-05-10", "2024-05-10"},
    {"FromDefaultsToAYearBeforeTo", std::nullopt, "2018-09-04", "2017-09-04", "2018-09-04"},
    {"LeapDayGoesToTheTwentyEighth", std::nullopt, "29.02.2024", "2023-02-28", "2024-02-29"},
    {"ShortFormatAndIso", "01.09.2018", "2018-09-04", "2018-09-01", "2018-09-04"},
    {"OneDay", "2018-09-04", "2018-09-04", "2018-09-04", "2018-09-04"},
    {"TheWholeSeries", "1992-07-01", "2024-05-11", "1992-07-01", "2024-05-11"},
    {"ToDefaultsToTodayWhateverTheHour", "2024-05-01", std::nullopt, "2024-05-01", "2024-05-10"},
    // Within a year of the first day the default start is the first day.
    {"DefaultFromStopsAtTheFirstDay", std::nullopt, "1993-01-15", "1992-07-01", "1993-01-15"},
    {"FromBeforeTheFirstDay", "1992-06-30", "2018-09-04", nullptr, nullptr,
     "'1992-06-30' is outside the range 1992-07-01 to 2024-05-11"},
    {"ToAfterTomorrow", "2024-05-01", "2024-05-12", nullptr, nullptr,
     "'2024-05-12' is outside the range 1992-07-01 to 2024-05-11"},
    {"FromAfterTo", "2018-09-05", "2018-09-04", nullptr, nullptr,
     "--from 2018-09-05 is after --to 2018-09-04"},
    {"FromAfterTheDefaultTo", "2024-05-11", std::nullopt, nullptr, nullptr,
     "--from 2024-05-11 is after --to 2024-05-10"},
    {"NoSuchDay", "31.02.2018", std::nullopt, nullptr, nullptr, "'31.02.2018' is not a valid date"},
    {"TwoDigitYear", "01.09.18", "2018-09-04", nullptr, nullptr,
     "'01.09.18' reads as 0018-09-01, outside the range"},
};

class SeriesRanges : public testing::TestWithParam<RangeCase> {};

TEST_P(SeriesRanges, AreReadAsDateIs) {
    const RangeCase& c = GetParam();
    const RegionalSettings settings = RegionalSettings::Russian();
    if (c.isoFrom == nullptr) {
        try {
            ReadSeriesRange(c.from, c.to, kNow, settings);
            FAIL() << "no usage error";
        } catch (const EUsage& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.says));
        }
        return;
    }
    const SeriesRange range = ReadSeriesRange(c.from, c.to, kNow, settings);
    EXPECT_EQ(IsoDayText(range.from), c.isoFrom);
    EXPECT_EQ(IsoDayText(range.to), c.isoTo);
    // Both ends are whole days, with no time of day left over from kNow.
    EXPECT_EQ(range.from.Value, std::floor(range.from.Value));
    EXPECT_EQ(range.to.Value, std::floor(range.to.Value));
}

INSTANTIATE_TEST_SUITE_P(Arguments, SeriesRanges, testing::ValuesIn(kRanges),
                         [](const testing::TestParamInfo<RangeCase>& row) {
                             return std::string(row.param.name);
                         });

// A month-first user types the days month first; the range is the same.
TEST(SeriesRanges, FollowTheUsersFormat) {
    // The same dates as ShortFormatAndIso-style input, here typed month first, give 1 to 4
    // September 2018.
    const SeriesRange range =
        ReadSeriesRange("09/01/2018", "09/04/2018", kNow, RegionalSettings{"MM/dd/yyyy", '/'});
    EXPECT_EQ(range.from, EncodeDate(2018, 9, 1));
    EXPECT_EQ(range.to, EncodeDate(2018, 9, 4));
}

}  // namespace
}  // namespace kursy
