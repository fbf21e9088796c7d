/*
 * Reads a listed rate's nominal and value into a ConversionRate, and words rates, converted
 * amounts and amount faults as windows-1251 text. ReadConversionRate turns away what the
 * conversions could not use, RateLine and CopyLine format through DecimalText, and PerRuble
 * inverts a rate through FromRubles.
 */
#include "rates/conversion_lines.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace kursy {
namespace {

// Only ASCII digits get past the loop, so signs, blanks and empty text fail before from_chars
// runs; a value past an int64 fails in from_chars, and zero fails the last check.
std::optional<std::int64_t> PositiveWholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// One ruble's worth to four places: a hundred rubles' worth to hundredths, rounded once. None past
// an int64.
std::optional<Decimal> PerRuble(const ConversionRate& rate) {
    try {
        // A hundred rubles comes back in hundredths, and two more places of scale make it one
        // ruble's worth: nominal 100 at 61,5 gives 16260 at scale 2, read as 1,6260.
        Decimal perRuble = FromRubles(Decimal{100, 0}, rate.Value, rate.Nominal);
        perRuble.Scale += 2;
        return perRuble;
    } catch (const EAmountInvalid&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<ConversionRate> ReadConversionRate(const ListedRate& rate) {
    const std::optional<std::int64_t> nominal = PositiveWholeNumber(rate.Nominal);
    if (!nominal) return std::nullopt;
    try {
        const Decimal value = ReadBankDecimal(rate.Value);
        // ReadBankDecimal reads no sign, so this only drops a value of zero, through which nothing
        // converts back.
        if (value.Units <= 0) return std::nullopt;
        return ConversionRate{*nominal, value};
    } catch (const EAmountInvalid&) {
        return std::nullopt;
    }
}

AnsiString MoneyText(Decimal amount) {
    AnsiString text = DecimalText(amount, true);
    // Padded as text: scaling the units up could pass an int64.
    if (amount.Scale == 0) text += ",00";
    // With the line above, scales 0 and 1 end in two fraction digits (12 → "12,00", 12,5 →
    // "12,50"); a scale past 2 keeps every digit.
    if (amount.Scale == 1) text += '0';
    return text;
}

// The nominal and value print as the table gives them, then the inverse: "100 JPY = 61,5 руб.; 1
// руб. = 1,6260 JPY".
AnsiString RateLine(const AnsiString& code, const ConversionRate& rate) {
    const AnsiString rubles = Ansi(" руб.");
    AnsiString line = DecimalText(Decimal{rate.Nominal, 0}, true) + ' ' + code + " = " +
                      DecimalText(rate.Value, true) + rubles;
    // Past an int64 there is none: a rate no table holds, and the first half says it all.
    if (const std::optional<Decimal> perRuble = PerRuble(rate))
        line += "; 1" + rubles + " = " + DecimalText(*perRuble, true) + ' ' + code;
    return line;
}

AnsiString CopyLine(const AnsiString& code, Decimal amount, Decimal rubles,
                    const AnsiString& dayText) {
    return MoneyText(amount) + ' ' + code + " = " + MoneyText(rubles) +
           Ansi(" руб. по курсу ЦБ на ") + dayText;
}

AnsiString AmountFaultText(AmountFault fault) {
    switch (fault) {
        case AmountFault::Empty:
            return Ansi("пусто");
        case AmountFault::NotANumber:
            return Ansi(
                "это не число; в сумме бывают только цифры, знак, пробелы, апострофы, "
                "запятая и точка");
        case AmountFault::MisplacedSign:
            return Ansi("знак «-» или «+» ставится только перед числом");
        case AmountFault::BadGrouping:
            return Ansi(
                "разделители не на своих местах: разряды группируются по три цифры, "
                "дробная часть — после последней запятой или точки");
        case AmountFault::TooManyDigits:
            return Ansi("слишком много цифр (значащих — не больше 18)");
        case AmountFault::TooLarge:
            return Ansi("слишком большая сумма для пересчёта");
        case AmountFault::NoRate:
            return Ansi("курс равен нулю, пересчитать нельзя");
    }
    // Reached only for a value the switch names as no enumerator.
    return Ansi("сумма не читается");
}

}  // namespace kursy
