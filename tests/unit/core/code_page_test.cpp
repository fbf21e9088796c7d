/*
 * Checks the conversion between UTF-8 and windows-1251 in both directions: Cyrillic text
 * round-trips to fixed bytes, single bytes survive AnsiToUtf8 followed by Utf8ToAnsi, and each
 * character the code page lacks, or each malformed UTF-8 sequence, becomes exactly one '?',
 * however many bytes it took.
 */
#include <gtest/gtest.h>

#include "platform/core/ansi_string.h"

namespace kursy {
namespace {

TEST(CodePage, CyrillicRoundTripsThroughWindows1251) {
    const std::string utf8 = "Курсы валют ЁёЪъ №";
    AnsiString ansi = Utf8ToAnsi(utf8);
    EXPECT_EQ(ansi, "\xCA\xF3\xF0\xF1\xFB \xE2\xE0\xEB\xFE\xF2 \xA8\xB8\xDA\xFA \xB9");
    EXPECT_EQ(AnsiToUtf8(ansi), utf8);
}

TEST(CodePage, EveryByteHasACharacter) {
    // Byte zero is not tried: the loop covers 1 to 255.
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        if (b == 0x98) continue;  // the code page's one hole
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(one)), one) << b;
    }
}

TEST(CodePage, MissingCharactersAndBadBytesBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToAnsi("a\xE4\xB8\xAD"
                         "b"),
              "a?b");                                // a CJK character
    EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80"), "?");  // an emoji
    EXPECT_EQ(Utf8ToAnsi("x\xD0"), "x?");            // cut short
    EXPECT_EQ(Utf8ToAnsi("\xFF"
                         "z"),
              "?z");  // not UTF-8
}

}  // namespace
}  // namespace kursy
