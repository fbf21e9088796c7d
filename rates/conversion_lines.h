#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/ansi_string.h"
#include "rates/amount.h"
#include "rates/shown_rates.h"

namespace kursy {

// A rate of the day's table read for converting: Value rubles for Nominal units.
struct ConversionRate {
    std::int64_t Nominal = 0;  // positive
    Decimal Value;             // above zero
};

// The rate's Nominal (a positive whole number) and Value (the bank's decimal, above zero);
// nothing when either does not read so.
std::optional<ConversionRate> ReadConversionRate(const ListedRate& rate);

// Money as the converter writes it: thousands grouped, a decimal comma, two places at least
// ("1 250,00"); places past the second are kept.
AnsiString MoneyText(Decimal amount);

// "1 USD = 94,0832 руб.; 1 руб. = 0,0106 USD"; the nominal leads where it is above 1
// ("100 JPY = 67,5035 руб.; 1 руб. = 1,4814 JPY"). A ruble's worth is rounded half away from
// zero to four places; where it would not fit, the line ends after the first half.
AnsiString RateLine(const AnsiString& code, const ConversionRate& rate);

// "1 250,00 USD = 117 604,00 руб. по курсу ЦБ на 12.12.2026".
AnsiString CopyLine(const AnsiString& code, Decimal amount, Decimal rubles,
                    const AnsiString& dayText);

// Why an amount did not convert, in Russian, to follow the field's name and a colon.
AnsiString AmountFaultText(AmountFault fault);

}  // namespace kursy
