/*
 * Runs one table of texts through TryStrToInt and StrToIntDef, which must agree: the number where
 * one is read, otherwise nothing and the default 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/vcl/str_to_int.h"

namespace kursy {
namespace {

struct IntCase {
    const char* text;
    std::optional<int> want;  // nullopt: no number, the default
};

class IntText : public testing::TestWithParam<IntCase> {};

TEST_P(IntText, ReadsByThePortSyntax) {
    const IntCase& c = GetParam();
    EXPECT_EQ(TryStrToInt(c.text), c.want);
    EXPECT_EQ(StrToIntDef(c.text, 0), c.want.value_or(0));
}

// Decimal takes one leading sign, and hex, after 0x, 0X, x or $, takes none. Leading spaces pass,
// but tabs and trailing spaces do not. Hex wraps into 32 bits, so $FFFFFFFF is -1, yet more than
// eight significant hex digits are refused. Leading zeros never count towards overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, IntText,
    testing::Values(
        // The values a port may be given in, and what they give.
        IntCase{"3128", 3128}, IntCase{"+3128", 3128}, IntCase{"0x0C38", 3128},
        IntCase{"0X0c38", 3128}, IntCase{"$C38", 3128}, IntCase{"x0c38", 3128}, IntCase{"007", 7},
        IntCase{"-1", -1}, IntCase{"2147483647", 2147483647}, IntCase{"2147483648", std::nullopt},
        IntCase{"-2147483648", -2147483647 - 1}, IntCase{"$FFFFFFFF", -1},
        IntCase{"$100000000", std::nullopt}, IntCase{"0x", std::nullopt},
        IntCase{"3128abc", std::nullopt}, IntCase{"-$C38", std::nullopt},
        IntCase{"abc", std::nullopt}, IntCase{"", std::nullopt},
        // Around the edges of the syntax.
        IntCase{"0", 0}, IntCase{"-0", 0}, IntCase{"   3128", 3128}, IntCase{"3128 ", std::nullopt},
        IntCase{"\t3128", std::nullopt}, IntCase{"+", std::nullopt}, IntCase{"-", std::nullopt},
        IntCase{"$", std::nullopt}, IntCase{"x", std::nullopt}, IntCase{"0x1", 1},
        IntCase{" 0x1F", 31}, IntCase{" $1f", 31}, IntCase{"+$C38", std::nullopt},
        IntCase{"+0x10", std::nullopt}, IntCase{"$-1", std::nullopt},
        IntCase{"0x0x1", std::nullopt}, IntCase{"$80000000", -2147483647 - 1},
        IntCase{"$000000000FF", 255}, IntCase{"-2147483649", std::nullopt},
        IntCase{"99999999999999999999", std::nullopt}, IntCase{"00000000002147483647", 2147483647},
        IntCase{"1 2", std::nullopt}, IntCase{"$G", std::nullopt}, IntCase{"\xB3", std::nullopt}));

}  // namespace
}  // namespace kursy
