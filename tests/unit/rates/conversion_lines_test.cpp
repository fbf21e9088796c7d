#include <gtest/gtest.h>

#include <optional>

#include "rates/amount_utf8.h"
#include "rates/conversion_lines.h"

namespace kursy {
namespace {

std::string Utf8(const AnsiString& text) {
    return AnsiToUtf8(text);
}

struct LineCase {
    const char* code;
    std::int64_t nominal;
    Decimal value;
    const char* line;  // UTF-8
};

// A ruble's worth is nominal ÷ value to four places, rounded half away from zero once:
// 1 ÷ 94,0832 = 0,010628…; 100 ÷ 67,5035 = 1,481404…; 10 ÷ 130,5455 = 0,076601…;
// 1 ÷ 32 = 0,03125 exactly, the half; 1 ÷ 5960 = 0,000167…
TEST(RateLine, GivesBothWaysWithTheNominalFirst) {
    const LineCase cases[] = {
        {"USD", 1, {940832, 4}, "1 USD = 94,0832 руб.; 1 руб. = 0,0106 USD"},
        {"JPY", 100, {675035, 4}, "100 JPY = 67,5035 руб.; 1 руб. = 1,4814 JPY"},
        {"CNY", 10, {1305455, 4}, "10 CNY = 130,5455 руб.; 1 руб. = 0,0766 CNY"},
        {"XAU", 1, {320000, 4}, "1 XAU = 32,0000 руб.; 1 руб. = 0,0313 XAU"},
        {"USD", 1, {59600000, 4}, "1 USD = 5 960,0000 руб.; 1 руб. = 0,0002 USD"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(Utf8(RateLine(c.code, {c.nominal, c.value})), c.line) << c.line;
}

// 10^18 × 100 ÷ 10^-4 passes an int64: the first half stands alone.
TEST(RateLine, EndsAfterTheFirstHalfWhereAWorthWouldNotFit) {
    EXPECT_EQ(Utf8(RateLine("ABC", {1'000'000'000'000'000'000, {1, 4}})),
              "1 000 000 000 000 000 000 ABC = 0,0001 руб.");
}

TEST(MoneyText, GroupsAndKeepsTwoPlacesAtLeast) {
    const std::pair<Decimal, const char*> cases[] = {
        {{125000, 2}, "1 250,00"},
        {{1250, 0}, "1 250,00"},
        {{12505, 1}, "1 250,50"},
        {{1250125, 3}, "1 250,125"},
        {{-11760400, 2}, "-117 604,00"},
        {{0, 0}, "0,00"},
        {{999'999'999'999'999'999, 0}, "999 999 999 999 999 999,00"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(Utf8(MoneyText(amount)), text) << text;
}

TEST(CopyLine, NamesAmountRublesAndTheDay) {
    EXPECT_EQ(Utf8(CopyLine("USD", {1250, 0}, {11760400, 2}, "12.12.2026")),
              "1 250,00 USD = 117 604,00 руб. по курсу ЦБ на 12.12.2026");
}

// What the table holds comes from the network: only a positive whole nominal and the bank's
// decimal above zero make a rate.
TEST(ReadConversionRate, TakesOnlyWhatConverts) {
    const std::optional<ConversionRate> usd = ReadConversionRate({"USD", "", "100", "94,0832"});
    ASSERT_TRUE(usd.has_value());
    EXPECT_EQ(usd->Nominal, 100);
    EXPECT_EQ(usd->Value, (Decimal{940832, 4}));

    const std::pair<const char*, const char*> refused[] = {
        {"0", "94,0832"}, {"-1", "94,0832"},  {"1,5", "94,0832"},
        {"", "94,0832"},  {"1 0", "94,0832"}, {"99999999999999999999", "94,0832"},
        {"1", "0,0000"},  {"1", "94.0832"},   {"1", "94"},
        {"1", ""},        {"1", "-94,0832"},  {"1", "9,4e1"},
    };
    for (const auto& [nominal, value] : refused) {
        EXPECT_FALSE(ReadConversionRate({"USD", "", nominal, value}).has_value())
            << nominal << " / " << value;
    }
}

// What a window hands over is UTF-8: the spaces windows-1251 lacks group, others do not read.
TEST(ReadAmountUtf8, GroupsWithTheSpacesTheCodePageLacks) {
    EXPECT_EQ(ReadAmountUtf8("1\u2009250,5"), (Decimal{12505, 1}));
    EXPECT_EQ(ReadAmountUtf8("-1\u202F250\u00A0000"), (Decimal{-1250000, 0}));
    EXPECT_EQ(ReadAmountUtf8("1\u2019250"), (Decimal{1250, 0}));
    try {
        ReadAmountUtf8("1\u2002250");
        ADD_FAILURE() << "an en space read";
    } catch (const EAmountInvalid& e) {
        EXPECT_EQ(e.Fault, AmountFault::NotANumber);
    }
}

}  // namespace
}  // namespace kursy
