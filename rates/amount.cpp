#include "rates/amount.h"

#include <cstddef>
#include <limits>
#include <string>

namespace kursy {
namespace {

// Wide enough for the product of two int64 magnitudes.
__extension__ typedef unsigned __int128 Wide;  // NOLINT(modernize-use-using)

constexpr std::uint64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// windows-1251: a space, a no-break space, an apostrophe and the typographic one.
bool IsGroup(char c) {
    return c == ' ' || c == '\xA0' || c == '\'' || c == '\x92';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\xA0';
}

[[noreturn]] void Fail(AmountFault fault) {
    static constexpr const char* kWords[] = {
        "empty amount",    "not a number", "misplaced sign", "bad digit grouping",
        "too many digits", "too large",    "no rate",
    };
    throw EAmountInvalid(fault, kWords[static_cast<int>(fault)]);
}

Wide Magnitude(std::int64_t units) {
    const auto bits = static_cast<std::uint64_t>(units);
    return units < 0 ? Wide(0 - bits) : Wide(bits);
}

Wide PowerOfTen(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

struct Quotient {
    std::uint64_t Value = 0;
    bool Exact = false;
};

// x × 10^shift ÷ d rounded half away from zero (everything here is a magnitude), without ever
// forming a product that could pass 128 bits. TooLarge when the quotient passes an int64.
Quotient RoundedQuotient(Wide x, int shift, Wide d) {
    Wide q = 0;
    bool up = false;
    bool exact = false;
    if (shift >= 0) {
        // Long division, one decimal digit of the shift at a time; r < d keeps r × 10 in range.
        q = x / d;
        Wide r = x % d;
        if (q > kMaxUnits) Fail(AmountFault::TooLarge);
        for (int i = 0; i < shift; ++i) {
            r *= 10;
            q = q * 10 + r / d;
            r %= d;
            if (q > kMaxUnits) Fail(AmountFault::TooLarge);
        }
        up = 2 * r >= d;
        exact = r == 0;
    } else {
        // x ÷ (10^k × d) in two steps; the half is decided from both remainders so that
        // 10^k × d is never formed.
        const Wide p = PowerOfTen(-shift);
        const Wide q1 = x / p;
        const Wide r1 = x % p;
        q = q1 / d;
        const Wide r2 = q1 % d;
        up = 2 * r2 >= d || (2 * r2 + 1 == d && 2 * r1 >= p);
        exact = r1 == 0 && r2 == 0;
    }
    if (up) ++q;
    if (q > kMaxUnits) Fail(AmountFault::TooLarge);
    return {static_cast<std::uint64_t>(q), exact};
}

Decimal Signed(std::uint64_t magnitude, bool negative, int scale) {
    const auto units = static_cast<std::int64_t>(magnitude);
    return {negative ? -units : units, scale};
}

void CheckNominal(std::int64_t nominal) {
    if (nominal <= 0) Fail(AmountFault::NoRate);
}

// Digits (leading zeros dropped) and scale to a Decimal, trailing zeros of the fraction shed
// only where the digits would not fit otherwise.
Decimal FromDigits(std::string whole, std::string fraction, bool negative) {
    whole.erase(0, whole.find_first_not_of('0') == std::string::npos
                       ? whole.size()
                       : whole.find_first_not_of('0'));
    auto significant = [&] {
        std::string all = whole + fraction;
        const std::size_t first = all.find_first_not_of('0');
        return first == std::string::npos ? std::size_t{0} : all.size() - first;
    };
    while (!fraction.empty() && fraction.back() == '0' &&
           (fraction.size() > kMaxAmountScale || significant() > kMaxAmountDigits)) {
        fraction.pop_back();
    }
    if (fraction.size() > kMaxAmountScale || significant() > kMaxAmountDigits) {
        Fail(AmountFault::TooManyDigits);
    }
    std::uint64_t units = 0;
    for (char c : whole + fraction) units = units * 10 + static_cast<std::uint64_t>(c - '0');
    return Signed(units, negative, static_cast<int>(fraction.size()));
}

// The whole part as written with group separators: one kind of separator, each between
// digits, the first group of one to three digits and every other of three.
std::string UngroupedWhole(std::string_view whole) {
    std::string digits;
    char separator = 0;
    std::size_t group = 0;
    bool grouped = false;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const char c = whole[i];
        if (IsDigit(c)) {
            digits += c;
            ++group;
            continue;
        }
        if (group == 0 || (separator != 0 && c != separator) || (grouped && group != 3) ||
            (!grouped && group > 3)) {
            Fail(AmountFault::BadGrouping);
        }
        separator = c;
        grouped = true;
        group = 0;
    }
    if (grouped && group != 3) Fail(AmountFault::BadGrouping);
    return digits;
}

}  // namespace

Decimal ReadAmount(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) Fail(AmountFault::Empty);

    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
        while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    }

    bool anyDigit = false;
    std::size_t points = 0;
    std::size_t commas = 0;
    for (char c : text) {
        if (c == '-' || c == '+') Fail(AmountFault::MisplacedSign);
        if (IsDigit(c)) {
            anyDigit = true;
        } else if (c == '.') {
            ++points;
        } else if (c == ',') {
            ++commas;
        } else if (!IsGroup(c)) {
            Fail(AmountFault::NotANumber);
        }
    }
    if (!anyDigit) Fail(AmountFault::NotANumber);

    // Which of '.' and ',' is the decimal separator; the other, if any, groups.
    char decimal = 0;
    if (points > 0 && commas > 0) {
        decimal = text.find_last_of(".,") == text.rfind('.') ? '.' : ',';
        if ((decimal == '.' ? points : commas) > 1) Fail(AmountFault::BadGrouping);
    } else if (points == 1) {
        decimal = '.';
    } else if (commas == 1) {
        decimal = ',';
    }

    const std::size_t at = decimal == 0 ? std::string_view::npos : text.find(decimal);
    const std::string_view whole = text.substr(0, at);
    const std::string_view fraction =
        at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    for (char c : fraction) {
        if (!IsDigit(c)) Fail(AmountFault::BadGrouping);
    }
    return FromDigits(UngroupedWhole(whole), std::string(fraction), negative);
}

Decimal ReadBankDecimal(std::string_view text) {
    if (text.empty()) Fail(AmountFault::Empty);
    const std::size_t comma = text.find(',');
    const std::string_view whole = text.substr(0, comma);
    const std::string_view fraction =
        comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    auto digitsOnly = [](std::string_view part) {
        if (part.empty()) return false;
        for (char c : part) {
            if (!IsDigit(c)) return false;
        }
        return true;
    };
    if (comma == std::string_view::npos || !digitsOnly(whole) || !digitsOnly(fraction)) {
        Fail(AmountFault::NotANumber);
    }
    return FromDigits(std::string(whole), std::string(fraction), false);
}

Decimal ToRubles(Decimal amount, Decimal value, std::int64_t nominal) {
    CheckNominal(nominal);
    const bool negative = (amount.Units < 0) != (value.Units < 0);
    const Quotient q = RoundedQuotient(Magnitude(amount.Units) * Magnitude(value.Units),
                                       2 - amount.Scale - value.Scale, Wide(nominal));
    return Signed(q.Value, negative && q.Value != 0, 2);
}

Decimal FromRubles(Decimal rubles, Decimal value, std::int64_t nominal) {
    CheckNominal(nominal);
    if (value.Units == 0) Fail(AmountFault::NoRate);
    const bool negative = (rubles.Units < 0) != (value.Units < 0);
    const Quotient q = RoundedQuotient(Magnitude(rubles.Units) * Wide(nominal),
                                       2 + value.Scale - rubles.Scale, Magnitude(value.Units));
    return Signed(q.Value, negative && q.Value != 0, 2);
}

Decimal ExactRubles(Decimal amount, Decimal value, std::int64_t nominal) {
    CheckNominal(nominal);
    const bool negative = (amount.Units < 0) != (value.Units < 0);
    const Wide product = Magnitude(amount.Units) * Magnitude(value.Units);
    const int scale = amount.Scale + value.Scale;
    // The fewest places (two at least) that hold the quotient whole; where it never ends, or
    // its digits pass an int64 first, the most places that fit, rounded.
    Quotient best = RoundedQuotient(product, 2 - scale, Wide(nominal));
    int places = 2;
    while (!best.Exact && places < kMaxAmountScale) {
        Quotient next;
        try {
            next = RoundedQuotient(product, places + 1 - scale, Wide(nominal));
        } catch (const EAmountInvalid&) {
            break;
        }
        best = next;
        ++places;
    }
    return Signed(best.Value, negative && best.Value != 0, places);
}

AnsiString DecimalText(Decimal amount, bool grouped) {
    std::string digits = std::to_string(static_cast<std::uint64_t>(Magnitude(amount.Units)));
    const auto scale = static_cast<std::size_t>(amount.Scale);
    if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
    const std::size_t wholeSize = digits.size() - scale;
    AnsiString text = amount.Units < 0 ? "-" : "";
    for (std::size_t i = 0; i < wholeSize; ++i) {
        if (grouped && i > 0 && (wholeSize - i) % 3 == 0) text += ' ';
        text += digits[i];
    }
    if (scale > 0) text += ',' + digits.substr(wholeSize);
    return text;
}

}  // namespace kursy
