#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/date_time.h"
#include "platform/core/exceptions.h"
#include "platform/core/locale_text.h"
#include "platform/core/regional_settings.h"

namespace kursy {
namespace {

// The d_fmt of real locales, byte for byte as glibc compiles them in each character set (and two
// broken ones).
struct FormatCase {
    const char* locale;
    const char* codeset;  // as nl_langinfo(CODESET) names it
    const char* dFmt;
    const char* dateText;  // of 1 September 2012, windows-1251
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.locale;
}

class LocaleDateFormat : public testing::TestWithParam<FormatCase> {};

// 年, 月, 日 and the like are in no Cyrillic code page: such a format gives way to YYYY-MM-DD,
// never '?' ("2012?09?01?") nor the bytes of its encoding read as windows-1251 ("2012е№ґ09...").
// A format the code page writes, Cyrillic included, is kept.
TEST_P(LocaleDateFormat, ReachesTheDateTextAsWindows1251) {
    const FormatCase& c = GetParam();
    const RegionalSettings settings = RegionalSettings::FromLocaleFormat(c.dFmt, c.codeset);
    EXPECT_EQ(DateToStr(EncodeDate(2012, 9, 1), settings), c.dateText);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleDateFormat,
    testing::Values(
        FormatCase{"ja_JP_UTF8", "UTF-8", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
                   "2012-09-01"},
        FormatCase{"ja_JP_EUCJP", "EUC-JP", "%Y\xC7\xAF%m\xB7\xEE%d\xC6\xFC", "2012-09-01"},
        FormatCase{"zh_CN_UTF8", "UTF-8", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
                   "2012-09-01"},
        FormatCase{"zh_CN_GB18030", "GB18030", "%Y\xC4\xEA%m\xD4\xC2%d\xC8\xD5", "2012-09-01"},
        FormatCase{"ko_KR_UTF8", "UTF-8", "%Y\xEB\x85\x84 %m\xEC\x9B\x94 %d\xEC\x9D\xBC",
                   "2012-09-01"},
        FormatCase{"ko_KR_EUCKR", "EUC-KR", "%Y\xB3\xE2 %m\xBF\xF9 %d\xC0\xCF", "2012-09-01"},
        // A byte that does not decode is no character the code page can write either.
        FormatCase{"broken_UTF8", "UTF-8", "%d.%m.%Y\xFF", "2012-09-01"},
        FormatCase{"unknown_codeset", "NO-SUCH-CODESET", "%d.%m.%Y\xE9", "2012-09-01"},
        // Persian digits (%O) are in no Cyrillic code page either: the date keeps ASCII digits.
        FormatCase{"fa_IR_UTF8", "UTF-8", "%Oy/%Om/%Od", "12/09/01"},
        FormatCase{"en_US_UTF8", "UTF-8", "%m/%d/%Y", "09/01/2012"},
        // "г." in KOI8-R: Cyrillic the code page writes.
        FormatCase{"ru_RU_KOI8R", "KOI8-R", "%d.%m.%Y \xC7.", "01.09.2012 \xE3."}),
    [](const testing::TestParamInfo<FormatCase>& row) { return std::string(row.param.locale); });

// What the program writes under ja_JP it reads back; the locale's own way of writing it, which the
// code page cannot hold, it refuses rather than guessing.
TEST(LocaleDateFallback, ReadsWhatItWrites) {
    const RegionalSettings settings =
        RegionalSettings::FromLocaleFormat("%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "UTF-8");
    EXPECT_EQ(StrToDate("2018-09-01", settings), EncodeDate(2018, 9, 1));
    EXPECT_THROW(StrToDate(LocaleTextToAnsi("2018\xE5\xB9\xB4"
                                            "09\xE6\x9C\x88"
                                            "01\xE6\x97\xA5",
                                            "UTF-8"),
                           settings),
                 EConvertError);
}

TEST(LocaleText, ConvertsFromTheLocalesCharacterSet) {
    // "г." in KOI8-R and in UTF-8: the same two windows-1251 bytes.
    EXPECT_EQ(LocaleTextToAnsi("%d.%m.%Y \xC7.", "KOI8-R"), "%d.%m.%Y \xE3.");
    EXPECT_EQ(LocaleTextToAnsi("%d.%m.%Y \xD0\xB3.", "UTF-8"), "%d.%m.%Y \xE3.");
    EXPECT_EQ(LocaleTextToAnsi("%d.%m.%Y \xD0\xB3.", "utf8"), "%d.%m.%Y \xE3.");
}

TEST(LocaleText, BytesThatDoNotDecodeBecomeQuestionMarks) {
    EXPECT_EQ(LocaleTextToAnsi("a\xFF"
                               "b",
                               "EUC-JP"),
              "a?b");
    EXPECT_EQ(LocaleTextToAnsi("a\xC7", "EUC-JP"), "a?");  // cut off at the end
    EXPECT_EQ(LocaleTextToAnsi("%d\xE9.", "ANSI_X3.4-1968"), "%d?.");
    EXPECT_EQ(LocaleTextToAnsi("%d\xE9.", "NO-SUCH-CODESET"), "%d?.");
}

}  // namespace
}  // namespace kursy
