#include "rates/amount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/ansi_string.h"

namespace kursy {
namespace {

// The written form (UTF-8, turned into windows-1251 as a cell is) and what it reads as: the
// decimal in the bank's notation, or the fault.
struct Written {
    const char* name;
    const char* text;
    const char* reads;  // DecimalText of the result; nullptr when it does not read
    AmountFault fault = AmountFault::Empty;
};

void PrintTo(const Written& c, std::ostream* os) {
    *os << c.name;
}

class ReadAmountTest : public testing::TestWithParam<Written> {};

TEST_P(ReadAmountTest, ReadsOrSaysWhy) {
    const Written& c = GetParam();
    if (c.reads != nullptr) {
        EXPECT_EQ(DecimalText(ReadAmount(Ansi(c.text))), c.reads);
        return;
    }
    try {
        const Decimal d = ReadAmount(Ansi(c.text));
        ADD_FAILURE() << "read as " << DecimalText(d);
    } catch (const EAmountInvalid& e) {
        EXPECT_EQ(e.Fault, c.fault) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReadAmountTest,
    testing::Values(
        Written{"Whole", "1234", "1234"}, Written{"Point", "12.5", "12,5"},
        Written{"Comma", "12,50", "12,50"}, Written{"LeadingPoint", ".5", "0,5"},
        Written{"TrailingComma", "7,", "7"}, Written{"Minus", "-3.25", "-3,25"},
        Written{"Plus", "+3.25", "3,25"}, Written{"MinusSpace", "- 3", "-3"},
        Written{"MinusZero", "-0,00", "0,00"}, Written{"Blanks", " \t12\xC2\xA0", "12"},
        Written{"SingleCommaIsDecimal", "1,234", "1,234"},
        Written{"SinglePointIsDecimal", "1.234", "1,234"},
        Written{"CommasGroup", "1,234,567", "1234567"},
        Written{"PointsGroup", "1.234.567", "1234567"},
        Written{"EuropeanBoth", "1.234.567,89", "1234567,89"},
        Written{"EnglishBoth", "1,234,567.89", "1234567,89"},
        Written{"SpaceGroups", "1 234 567,8", "1234567,8"},
        Written{"NoBreakSpaceGroups",
                "1\xC2\xA0"
                "234,5",
                "1234,5"},
        Written{"ApostropheGroups", "1'234'567.25", "1234567,25"},
        Written{"TypographicApostrophe",
                "1\xE2\x80\x99"
                "234.25",
                "1234,25"},
        Written{"SpaceAndComma", "12 345,678", "12345,678"},
        Written{"LeadingZeros", "000123,40", "123,40"},
        Written{"EighteenDigits", "123456789012345678", "123456789012345678"},
        Written{"TrailingZerosShed", "1,0000000000000000000000", "1,00000000000000000"},
        Written{"EighteenPlaces", "0,123456789012345678", "0,123456789012345678"},
        Written{"Empty", "", nullptr, AmountFault::Empty},
        Written{"OnlyBlanks", " \xC2\xA0 ", nullptr, AmountFault::Empty},
        Written{"Letters", "12abc", nullptr, AmountFault::NotANumber},
        Written{"Currency", "$12", nullptr, AmountFault::NotANumber},
        Written{"Parentheses", "(12)", nullptr, AmountFault::NotANumber},
        Written{"OnlySeparator", ",", nullptr, AmountFault::NotANumber},
        Written{"OnlySign", "-", nullptr, AmountFault::NotANumber},
        Written{"Exponent", "1e5", nullptr, AmountFault::NotANumber},
        Written{"SignAfter", "12-", nullptr, AmountFault::MisplacedSign},
        Written{"TwoSigns", "--12", nullptr, AmountFault::MisplacedSign},
        Written{"DateLike", "1.5.2026", nullptr, AmountFault::BadGrouping},
        Written{"ShortGroup", "1 23", nullptr, AmountFault::BadGrouping},
        Written{"LongFirstGroup", "1234 567", nullptr, AmountFault::BadGrouping},
        Written{"TwoDecimals", "1.234,5,6", nullptr, AmountFault::BadGrouping},
        Written{"GroupAfterDecimal", "1,234 5", nullptr, AmountFault::BadGrouping},
        Written{"GroupBeforeDecimal", "1 ,5", nullptr, AmountFault::BadGrouping},
        Written{"MixedGroups", "1 234'567", nullptr, AmountFault::BadGrouping},
        Written{"DoubleSpace", "1  234", nullptr, AmountFault::BadGrouping},
        Written{"NineteenDigits", "1234567890123456789", nullptr, AmountFault::TooManyDigits},
        Written{"NineteenPlaces", "0,0000000000000000001", nullptr, AmountFault::TooManyDigits}));

struct BankText {
    const char* text;
    const char* reads;  // nullptr: does not read
};

class ReadBankDecimalTest : public testing::TestWithParam<BankText> {};

TEST_P(ReadBankDecimalTest, TakesOnlyTheBanksNotation) {
    const BankText& c = GetParam();
    if (c.reads != nullptr) {
        EXPECT_EQ(DecimalText(ReadBankDecimal(c.text)), c.reads);
    } else {
        EXPECT_THROW(ReadBankDecimal(c.text), EAmountInvalid);
    }
}

INSTANTIATE_TEST_SUITE_P(Notation, ReadBankDecimalTest,
                         testing::Values(BankText{"94,0832", "94,0832"},
                                         BankText{"0,0123", "0,0123"}, BankText{"94.0832", nullptr},
                                         BankText{"94", nullptr}, BankText{",5", nullptr},
                                         BankText{"1,", nullptr}, BankText{"-1,5", nullptr},
                                         BankText{"1 000,5", nullptr}, BankText{"", nullptr}));

// One conversion: amount × value ÷ nominal to kopecks, and the exact product.
struct Conversion {
    const char* name;
    const char* amount;
    const char* value;
    std::int64_t nominal;
    const char* rubles;
    const char* exact;
};

void PrintTo(const Conversion& c, std::ostream* os) {
    *os << c.name;
}

class ToRublesTest : public testing::TestWithParam<Conversion> {};

TEST_P(ToRublesTest, RoundsHalfAwayFromZeroAndKeepsTheExactProduct) {
    const Conversion& c = GetParam();
    const Decimal amount = ReadAmount(c.amount);
    const Decimal value = ReadBankDecimal(c.value);
    EXPECT_EQ(DecimalText(ToRubles(amount, value, c.nominal)), c.rubles);
    EXPECT_EQ(DecimalText(ExactRubles(amount, value, c.nominal)), c.exact);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToRublesTest,
    testing::Values(Conversion{"Plain", "100", "94,0832", 1, "9408,32", "9408,32"},
                    Conversion{"HalfKopeckUp", "1,5", "8,2300", 1, "12,35", "12,345"},
                    Conversion{"HalfKopeckNegative", "-1,5", "8,2300", 1, "-12,35", "-12,345"},
                    Conversion{"BelowHalf", "1", "0,0049", 1, "0,00", "0,0049"},
                    Conversion{"BelowHalfNegative", "-1", "0,0049", 1, "0,00", "-0,0049"},
                    Conversion{"JustBelowHalf", "0,4999", "0,01", 1, "0,00", "0,004999"},
                    Conversion{"Nominal10", "250", "12,3456", 10, "308,64", "308,64"},
                    Conversion{"Nominal100", "1000", "33,5797", 100, "335,80", "335,797"},
                    Conversion{"Nominal100Half", "1", "0,5000", 100, "0,01", "0,005"},
                    Conversion{"NeverEnds", "1", "1,0000", 3, "0,33", "0,333333333333333333"},
                    Conversion{"TwoThirds", "-2", "1,0000", 3, "-0,67", "-0,666666666666666667"},
                    Conversion{"NeverEndsKeepsWhatFits", "1000000000000", "1,0000", 3,
                               "333333333333,33", "333333333333,3333333"},
                    Conversion{"TinyRate", "0,01", "0,0001", 10000, "0,00", "0,0000000001"},
                    Conversion{"ZeroAmount", "0", "94,0832", 1, "0,00", "0,00"}));

TEST(ToRublesTest, ReportsTooLargeInsteadOfWrapping) {
    const Decimal big = ReadAmount("999999999999999999");
    const Decimal rate = ReadBankDecimal("99999,9999");
    for (std::int64_t nominal : {1, 100}) {
        try {
            ToRubles(big, rate, nominal);
            ADD_FAILURE() << "converted";
        } catch (const EAmountInvalid& e) {
            EXPECT_EQ(e.Fault, AmountFault::TooLarge);
        }
        EXPECT_THROW(ExactRubles(big, rate, nominal), EAmountInvalid);
    }
    // The largest kopecks an int64 holds still convert.
    EXPECT_EQ(DecimalText(ToRubles(ReadAmount("92233720368547758"), ReadBankDecimal("1,0"), 1)),
              "92233720368547758,00");
    EXPECT_THROW(ToRubles(ReadAmount("92233720368547759"), ReadBankDecimal("1,0"), 1),
                 EAmountInvalid);
}

struct Back {
    const char* rubles;
    const char* value;
    std::int64_t nominal;
    const char* units;
};

class FromRublesTest : public testing::TestWithParam<Back> {};

TEST_P(FromRublesTest, RoundsToHundredths) {
    const Back& c = GetParam();
    EXPECT_EQ(DecimalText(FromRubles(ReadAmount(c.rubles), ReadBankDecimal(c.value), c.nominal)),
              c.units);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromRublesTest,
    testing::Values(Back{"9408,32", "94,0832", 1, "100,00"}, Back{"100", "3,0000", 1, "33,33"},
                    Back{"-200", "3,0000", 1, "-66,67"}, Back{"335,80", "33,5797", 100, "1000,01"},
                    Back{"1", "0,0001", 10000, "100000000,00"}, Back{"0,005", "1,0000", 1, "0,01"},
                    Back{"-0,004", "1,0000", 1, "0,00"}));

TEST(FromRublesTest, NoRateForAZeroValueOrNominal) {
    for (const auto& [value, nominal] : {std::pair{"0,0000", 1}, std::pair{"94,0832", 0}}) {
        try {
            FromRubles(ReadAmount("100"), ReadBankDecimal(value), nominal);
            ADD_FAILURE() << "converted through " << value << " / " << nominal;
        } catch (const EAmountInvalid& e) {
            EXPECT_EQ(e.Fault, AmountFault::NoRate);
        }
    }
}

struct Text {
    Decimal amount;
    bool grouped;
    const char* text;
};

class DecimalTextTest : public testing::TestWithParam<Text> {};

TEST_P(DecimalTextTest, WritesEveryDigitOfItsScale) {
    EXPECT_EQ(DecimalText(GetParam().amount, GetParam().grouped), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalTextTest,
                         testing::Values(Text{{1250, 2}, false, "12,50"},
                                         Text{{-5, 2}, false, "-0,05"}, Text{{7, 0}, false, "7"},
                                         Text{{0, 3}, false, "0,000"},
                                         Text{{11760400, 2}, true, "117 604,00"},
                                         Text{{-123456789, 0}, true, "-123 456 789"},
                                         Text{{12345, 2}, true, "123,45"},
                                         Text{{100000, 2}, true, "1 000,00"},
                                         Text{{INT64_MIN, 2}, false, "-92233720368547758,08"}));

}  // namespace
}  // namespace kursy
