#include "platform/core/charset_converter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kursy {
namespace {

struct ConversionCase {
    const char* name;
    const char* to;
    const char* from;
    std::string text;
    std::string converted;
    bool whole;
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name;
}

class Conversion : public testing::TestWithParam<ConversionCase> {};

// The terminal's text (from UTF-8) and the locale's texts (to UTF-8) go through the same rule:
// what does not convert is one '?', and the text goes on after it.
TEST_P(Conversion, MarksWhatDoesNotConvertAndGoesOn) {
    const ConversionCase& c = GetParam();
    const CharsetConverter converter(c.to, c.from);
    ASSERT_TRUE(converter.Opened());
    const ConvertedText out = converter(c.text);
    EXPECT_EQ(out.text, c.converted);
    EXPECT_EQ(out.whole, c.whole);
    // Each text starts afresh, whatever the one before left.
    EXPECT_EQ(converter(c.text).text, c.converted);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Conversion,
    testing::Values(ConversionCase{"Cyrillic", "KOI8-R", "UTF-8", "Курс", "\xEB\xD5\xD2\xD3", true},
                    // The euro sign's three bytes of UTF-8 are one character, so one '?'.
                    ConversionCase{"MissingCharacter", "ISO-8859-1", "UTF-8",
                                   "a\xE2\x82\xAC"
                                   "b",
                                   "a?b", false},
                    ConversionCase{"ByteThatDoesNotDecode", "UTF-8", "EUC-JP",
                                   "a\xFF"
                                   "b",
                                   "a?b", false},
                    ConversionCase{"CutOffAtTheEnd", "UTF-8", "EUC-JP", "a\xC7", "a?", false},
                    // A set with states: the '?' goes out in the initial state, where it is itself,
                    // and the text ends in it, so the next text's ASCII reads as ASCII.
                    ConversionCase{"ShiftedSet", "ISO-2022-JP", "UTF-8", "\xE6\x97\xA5\xE2\x82\xAC",
                                   "\x1B$BF|\x1B(B?", false},
                    ConversionCase{"ShiftedSetEndsInTheInitialState", "ISO-2022-JP", "UTF-8",
                                   "\xE6\x97\xA5", "\x1B$BF|\x1B(B", true}),
    [](const testing::TestParamInfo<ConversionCase>& row) { return std::string(row.param.name); });

TEST(CharsetConverter, AConverterTheSystemLacksConvertsNothing) {
    EXPECT_FALSE(CharsetConverter("UTF-8", "NO-SUCH-CODESET").Opened());
}

TEST(CharsetConverter, KnowsUtf8ByEitherName) {
    EXPECT_TRUE(IsUtf8("UTF-8"));
    EXPECT_TRUE(IsUtf8("utf8"));
    EXPECT_FALSE(IsUtf8("ANSI_X3.4-1968"));
}

}  // namespace
}  // namespace kursy
