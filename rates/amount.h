#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ansi_string.h"
#include "platform/core/exceptions.h"

namespace kursy {

// An exact decimal: Units × 10^-Scale. Money never passes through binary floating point.
struct Decimal {
    std::int64_t Units = 0;
    int Scale = 0;  // digits after the separator, 0 to kMaxAmountScale

    friend bool operator==(const Decimal&, const Decimal&) = default;
};

// An amount or a rate holds at most 18 significant digits (an int64), so that the product of
// the two fits a 128-bit integer whatever the scales.
inline constexpr int kMaxAmountDigits = 18;
inline constexpr int kMaxAmountScale = 18;

// Why a text is not an amount; the caller words it in the user's language.
enum class AmountFault {
    Empty,          // nothing but blanks
    NotANumber,     // a character that is neither a digit, a sign, a separator nor a group
    MisplacedSign,  // a sign that is not the first character, or two of them
    BadGrouping,    // separators that fit no reading of the rule
    TooManyDigits,  // more than kMaxAmountDigits significant digits
    TooLarge,       // a result that would not fit
    NoRate,         // a rate of zero: nothing converts back through it
};

class EAmountInvalid : public Exception {
  public:
    EAmountInvalid(AmountFault fault, const std::string& message)
        : Exception(message), Fault(fault) {}
    AmountFault Fault;
};

// Reads an amount as people write it (text in windows-1251): a sign, digits, one decimal
// separator. Spaces, no-break spaces and apostrophes group digits. Where both '.' and ','
// appear, the last is the decimal separator; where one of them appears once, it is the decimal
// one; more than once, it groups. EAmountInvalid says why a text does not read.
Decimal ReadAmount(std::string_view text);

// The bank's own decimal ("94,0832"): digits, one comma, digits; EAmountInvalid otherwise.
Decimal ReadBankDecimal(std::string_view text);

// amount × value ÷ nominal in rubles, rounded half away from zero to kopecks (Scale 2).
// Every conversion: EAmountInvalid with TooLarge where the result passes an int64, NoRate for a
// nominal that is not positive.
Decimal ToRubles(Decimal amount, Decimal value, std::int64_t nominal);

// rubles × nominal ÷ value in units of the currency, rounded half away from zero to
// hundredths (Scale 2). EAmountInvalid (NoRate) for a value of zero.
Decimal FromRubles(Decimal rubles, Decimal value, std::int64_t nominal);

// amount × value ÷ nominal unrounded: the fewest decimal places (two at least) that hold the
// quotient whole; where it never ends, rounded half away from zero at the 18th place, or
// earlier where the digits would pass an int64 ("0,333333333333333333", "333333333333,3333333").
Decimal ExactRubles(Decimal amount, Decimal value, std::int64_t nominal);

// The decimal with a decimal comma, every digit of its Scale ("-12,50"); grouped puts a space
// between groups of three digits of the whole part ("117 604,00").
AnsiString DecimalText(Decimal amount, bool grouped = false);

}  // namespace kursy
