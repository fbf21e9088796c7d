/*
 * Tests the TDateTime day count and its validation, then DateToStr and StrToDate under
 * RegionalSettings that pair a field-order pattern with a separator character. It also tests how
 * those settings are built from a POSIX d_fmt string or from the process locale. Rendering and
 * reading run as parameterised suites whose rows hold the settings and the expected text.
 */
#include <gtest/gtest.h>

#include "platform/core/date_time.h"
#include "platform/core/exceptions.h"
#include "platform/core/regional_settings.h"

namespace kursy {
namespace {

// In the pattern '/' only marks where a separator goes; the character written and expected is the
// second argument, so "dd/MM/yyyy" with '-' gives "21-06-2003".
RegionalSettings Pattern(const char* pattern, char separator) {
    return {pattern, separator};
}

// Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2; decoding 37793.75 keeps
// the day and drops the .75.
TEST(DateTime, CountsDaysFrom30December1899) {
    EXPECT_EQ(EncodeDate(1899, 12, 30).Value, 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1).Value, 2);
    EXPECT_EQ(EncodeDate(2003, 6, 21).Value, 37793);
    DateParts p = DecodeDate(TDateTime{37793.75});
    EXPECT_EQ(p.Year, 2003);
    EXPECT_EQ(p.Month, 6);
    EXPECT_EQ(p.Day, 21);
    // Before 1899 the fraction still counts forward from the day.
    EXPECT_EQ(DecodeDate(TDateTime{-1.25}).Day, 29);
}

// 2023 has no 29 February, 2024 does, and year 0 is refused outright.
TEST(DateTime, RefusesDaysThatDoNotExist) {
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
}

struct RenderCase {
    RegionalSettings settings;
    const char* text;
};

class DateRendering : public testing::TestWithParam<RenderCase> {};

TEST_P(DateRendering, RendersTheDayInThePattern) {
    const RenderCase& c = GetParam();
    // 0.6 of a day past midnight: the time part must leave the rendered text unchanged.
    TDateTime withTime{EncodeDate(2003, 6, 21).Value + 0.6};
    EXPECT_EQ(DateToStr(EncodeDate(2003, 6, 21), c.settings), c.text);
    EXPECT_EQ(DateToStr(withTime, c.settings), c.text);
}

// "d/M/yy" drops the leading zeros of day and month and keeps the year's last two digits, giving
// "21.6.03".
INSTANTIATE_TEST_SUITE_P(Patterns, DateRendering,
                         testing::Values(RenderCase{RegionalSettings::Russian(), "21.06.2003"},
                                         RenderCase{Pattern("MM/dd/yyyy", '/'), "06/21/2003"},
                                         RenderCase{Pattern("dd/MM/yyyy", '-'), "21-06-2003"},
                                         RenderCase{Pattern("yyyy/MM/dd", '-'), "2003-06-21"},
                                         RenderCase{Pattern("d/M/yy", '.'), "21.6.03"}));

struct ReadCase {
    RegionalSettings settings;
    const char* text;
    int year, month, day;  // year 0: must fail
};

class DateReading : public testing::TestWithParam<ReadCase> {};

TEST_P(DateReading, ReadsByPatternOrderAndSeparator) {
    const ReadCase& c = GetParam();
    // A year of 0 marks a row that must throw, and the message must quote the input text exactly,
    // the empty text included.
    if (c.year == 0) {
        try {
            StrToDate(c.text, c.settings);
            FAIL() << "read " << c.text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(c.text) + "' is not a valid date");
        }
    } else {
        EXPECT_EQ(StrToDate(c.text, c.settings), EncodeDate(c.year, c.month, c.day));
    }
}

// Reading follows the pattern's field order and needs the configured separator: "01.07.1992" is 7
// January under MM/dd, and fails with the year first, with '/' or '-' expected, with a trailing
// blank, with 31 February or with no year; blanks before a field or a separator are accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateReading,
    testing::Values(ReadCase{RegionalSettings::Russian(), "01.07.1992", 1992, 7, 1},
                    ReadCase{Pattern("MM/dd/yyyy", '.'), "01.07.1992", 1992, 1, 7},
                    ReadCase{Pattern("yyyy/MM/dd", '.'), "01.07.1992", 0, 0, 0},
                    ReadCase{Pattern("dd/MM/yyyy", '/'), "01.07.1992", 0, 0, 0},
                    ReadCase{Pattern("dd/MM/yyyy", '-'), "01.07.1992", 0, 0, 0},
                    ReadCase{RegionalSettings::Russian(), " 1 . 7 .1992", 1992, 7, 1},
                    ReadCase{RegionalSettings::Russian(), "01.07.1992 ", 0, 0, 0},
                    ReadCase{RegionalSettings::Russian(), "31.02.1992", 0, 0, 0},
                    ReadCase{RegionalSettings::Russian(), "01.07", 0, 0, 0},
                    ReadCase{RegionalSettings::Russian(), "", 0, 0, 0},
                    ReadCase{Pattern("yyyy/MM/dd", '-'), "2026-12-12", 2026, 12, 12}));

// %d, %m, %Y and %y become dd, MM, yyyy and yy, and the character between the fields becomes
// DateSeparator.
TEST(RegionalSettings, ComesFromThePosixDateFormat) {
    struct {
        const char* dFmt;
        const char* pattern;
        char separator;
    } cases[] = {{"%d.%m.%Y", "dd/MM/yyyy", '.'},
                 {"%m/%d/%y", "MM/dd/yy", '/'},
                 {"%Y-%m-%d", "yyyy/MM/dd", '-'},
                 {"%d/%m/%Y", "dd/MM/yyyy", '/'}};
    for (const auto& c : cases) {
        RegionalSettings s = RegionalSettings::FromPosixFormat(c.dFmt);
        EXPECT_EQ(s.ShortDatePattern, c.pattern) << c.dFmt;
        EXPECT_EQ(s.DateSeparator, c.separator) << c.dFmt;
    }
    EXPECT_EQ(DateToStr(EncodeDate(2003, 6, 21), RegionalSettings::FromPosixFormat("%d.%m.%Y")),
              "21.06.2003");
}

TEST(RegionalSettings, NeutralLocaleIsRussian) {
    // LC_ALL is set to C only around FromLocale and unset again before the check; the neutral
    // locale must still render day.month.year with dots.
    setenv("LC_ALL", "C", 1);
    RegionalSettings s = RegionalSettings::FromLocale();
    unsetenv("LC_ALL");
    EXPECT_EQ(DateToStr(EncodeDate(2003, 6, 21), s), "21.06.2003");
}

}  // namespace
}  // namespace kursy
