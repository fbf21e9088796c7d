/*
 * Tests two readers of comma-decimal cells. DecimalNumber must give a value whose dump() prints
 * the same decimal, or no value at all; DecimalQuotientNumber divides the cell by a whole divisor
 * and must give the exact quotient, or nothing. Each case's expected text, or nullptr for no
 * number, is compared through one optional string.
 */
#include "cli/decimal_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kursy {
namespace {

struct NumberCase {
    const char* name;
    const char* cell;
    const char* printed;  // nullptr: no number
};

class DecimalNumberOfCell : public testing::TestWithParam<NumberCase> {};

TEST_P(DecimalNumberOfCell, PrintsAsTheSameDecimalOrNotAtAll) {
    const auto number = DecimalNumber(GetParam().cell);
    // An absent result maps to nullopt, so a single comparison covers both outcomes.
    const std::optional<std::string> printed =
        number ? std::optional<std::string>(number->dump()) : std::nullopt;

    if (GetParam().printed == nullptr) {
        EXPECT_EQ(printed, std::nullopt);
    } else {
        EXPECT_EQ(printed, std::optional<std::string>(GetParam().printed));
    }
}

// The cases mark the bounds: 9007199254740992, which is 2^53, is read but 9007199254740993 is
// refused; 10^19 still prints exactly, while a twenty-digit 99999999999999999999 is refused; too
// many fraction digits give nothing rather than a rounded value; only digits with at most one
// inner comma are read, so no sign, blank, group space, point or exponent. A trailing zero after
// another digit goes, but 33,0 keeps a single zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalNumberOfCell,
    testing::Values(
        NumberCase{"rate", "33,5797", "33.5797"}, NumberCase{"rate_2", "41,5156", "41.5156"},
        NumberCase{"tenth", "0,1", "0.1"}, NumberCase{"whole", "100", "100"},
        NumberCase{"zero", "0", "0"}, NumberCase{"leading_zeros", "0100", "100"},
        NumberCase{"trailing_zero", "33,50", "33.5"}, NumberCase{"zero_fraction", "33,0", "33.0"},
        NumberCase{"small", "0,00001", "1e-05"},
        NumberCase{"fifteen_digits", "123456789012,345", "123456789012.345"},
        NumberCase{"largest_exact_whole", "9007199254740992", "9007199254740992"},
        NumberCase{"past_exact_whole", "9007199254740993", nullptr},
        NumberCase{"whole_with_few_digits", "10000000000000000000", "10000000000000000000"},
        NumberCase{"past_uint64", "99999999999999999999", nullptr},
        NumberCase{"too_many_fraction_digits", "0,12345678901234567", nullptr},
        NumberCase{"too_many_digits", "33,579700000000000001", nullptr},
        NumberCase{"empty", "", nullptr}, NumberCase{"no_whole_part", ",5", nullptr},
        NumberCase{"no_fraction", "5,", nullptr}, NumberCase{"two_commas", "1,2,3", nullptr},
        NumberCase{"point", "1.5", nullptr}, NumberCase{"sign", "-1", nullptr},
        NumberCase{"plus", "+1", nullptr}, NumberCase{"blank", " 1", nullptr},
        NumberCase{"grouped", "1 000", nullptr}, NumberCase{"exponent", "1e5", nullptr},
        NumberCase{"text", "n/a", nullptr}),
    [](const testing::TestParamInfo<NumberCase>& row) { return std::string(row.param.name); });

// One unit of a series' record: Value ÷ Nominal (÷ 1000 more before 1998), printed only where that
// quotient ends and reads back as itself.
struct QuotientCase {
    const char* name;
    const char* cell;
    // Nominal, times 1000 for records before 1998; zero yields no number.
    std::uint64_t divisor;
    const char* printed;  // nullptr: no number
};

class DecimalQuotientOfCell : public testing::TestWithParam<QuotientCase> {};

TEST_P(DecimalQuotientOfCell, PrintsAsTheExactQuotientOrNotAtAll) {
    const auto number = DecimalQuotientNumber(GetParam().cell, GetParam().divisor);
    const std::optional<std::string> printed =
        number ? std::optional<std::string>(number->dump()) : std::nullopt;

    if (GetParam().printed == nullptr) {
        EXPECT_EQ(printed, std::nullopt);
    } else {
        EXPECT_EQ(printed, std::optional<std::string>(GetParam().printed));
    }
}

// Worked quotients: 61,4704 / 100 = 0.614704, 5960,0000 / 1000 = 5.96, 1 / 4 = 0.25; 100 / 3 never
// ends, so nothing; 100,0000 / 10 prints as 10.0, not as a whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalQuotientOfCell,
    testing::Values(QuotientCase{"one", "68,0447", 1, "68.0447"},
                    QuotientCase{"hundred", "61,4704", 100, "0.614704"},
                    QuotientCase{"old_rubles", "5960,0000", 1000, "5.96"},
                    QuotientCase{"whole", "100,0000", 10, "10.0"},
                    QuotientCase{"quarter", "1,0000", 4, "0.25"},
                    QuotientCase{"leading_zeros", "0000,5", 1, "0.5"},
                    QuotientCase{"never_ends", "100,0000", 3, nullptr},
                    QuotientCase{"too_many_digits", "1,11111111111111111111", 1, nullptr},
                    QuotientCase{"hundred_digits",
                                 "11111111111111111111111111111111111111111111111111,"
                                 "11111111111111111111111111111111111111111111111111",
                                 1, nullptr},
                    QuotientCase{"not_a_decimal", "1.5", 1, nullptr},
                    QuotientCase{"divisor_zero", "1,5", 0, nullptr}),
    [](const testing::TestParamInfo<QuotientCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kursy
