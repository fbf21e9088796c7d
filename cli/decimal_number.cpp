#include "cli/decimal_number.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

namespace kursy {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsPlainDecimal(std::string_view cell) {
    const std::size_t comma = cell.find(',');
    const std::string_view whole = cell.substr(0, comma);
    const std::string_view fraction =
        comma == std::string_view::npos ? std::string_view("0") : cell.substr(comma + 1);
    auto digitsOnly = [](std::string_view part) {
        if (part.empty()) return false;
        for (char c : part) {
            if (!IsDigit(c)) return false;
        }
        return true;
    };
    return digitsOnly(whole) && digitsOnly(fraction);
}

// A decimal text (digits, a point, an exponent) as its significant digits and the power of ten
// that puts the point before the first of them: "033.50" and "3.35e1" both give {"335", 2}.
std::pair<std::string, long> Normalized(std::string_view text) {
    std::string digits;
    long point = -1;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            point = static_cast<long>(digits.size());
        } else {
            digits += text[i];
        }
    }
    if (point < 0) point = static_cast<long>(digits.size());
    long exponent = 0;
    if (i < text.size()) {
        std::string_view power = text.substr(i + 1);
        if (!power.empty() && power[0] == '+') power.remove_prefix(1);
        std::from_chars(power.data(), power.data() + power.size(), exponent);
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return {"", 0};
    digits.erase(digits.find_last_not_of('0') + 1);
    point -= static_cast<long>(first);
    digits.erase(0, first);
    return {digits, point + exponent};
}

// More significant digits than this never read back from a double, even after a division by a
// whole number of 20 digits; longer cells are refused before any copy of them is made.
constexpr std::size_t kMostSignificantDigits = 48;

std::size_t SignificantDigits(std::string_view cell) {
    const std::size_t first = cell.find_first_not_of("0,");
    if (first == std::string_view::npos) return 0;
    const std::size_t last = cell.find_last_not_of("0,");
    std::size_t digits = last - first + 1;
    if (cell.substr(first, digits).find(',') != std::string_view::npos) --digits;
    return digits;
}

// The exact decimal text ("0.00596") of digits × 10^-scale ÷ divisor, where it ends within a few
// dozen places; none where it does not.
std::optional<std::string> ExactQuotient(std::string_view digits, std::size_t scale,
                                         std::uint64_t divisor) {
    constexpr std::size_t kMostExtraPlaces = 64;
    // A remainder below divisor, times ten, fits.
    __extension__ using Wide = unsigned __int128;
    std::string quotient;
    Wide remainder = 0;
    std::size_t extra = 0;
    for (std::size_t i = 0; i < digits.size() || (remainder != 0 && extra < kMostExtraPlaces);
         ++i) {
        unsigned digit = 0;
        if (i < digits.size()) {
            digit = static_cast<unsigned>(digits[i] - '0');
        } else {
            ++extra;
        }
        remainder = remainder * 10 + Wide{digit};
        quotient += static_cast<char>('0' + static_cast<unsigned>(remainder / divisor));
        remainder %= divisor;
    }
    if (remainder != 0) return std::nullopt;
    scale += extra;
    if (quotient.size() <= scale) quotient.insert(0, scale + 1 - quotient.size(), '0');
    quotient.insert(quotient.size() - scale, 1, '.');
    return quotient;
}

}  // namespace

std::optional<nlohmann::ordered_json> DecimalNumber(std::string_view cell) {
    if (!IsPlainDecimal(cell) || SignificantDigits(cell) > kMostSignificantDigits) {
        return std::nullopt;
    }
    std::string text(cell);
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';

    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;

    constexpr double kPastUint64 = 18446744073709551616.0;
    nlohmann::ordered_json number;
    if (comma == std::string::npos && value < kPastUint64) {
        number = static_cast<std::uint64_t>(value);
    } else {
        number = value;
    }
    // What a reader gets is the double; the printed text must be the cell's decimal. This also
    // catches the rare double that the library prints with more digits than needed.
    if (Normalized(number.dump()) != Normalized(text)) return std::nullopt;
    return number;
}

std::optional<nlohmann::ordered_json> DecimalQuotientNumber(std::string_view cell,
                                                            std::uint64_t divisor) {
    if (divisor == 0 || !IsPlainDecimal(cell) || SignificantDigits(cell) > kMostSignificantDigits) {
        return std::nullopt;
    }
    const std::size_t comma = cell.find(',');
    std::string digits(cell.substr(0, comma));
    std::size_t scale = 0;
    if (comma != std::string_view::npos) {
        digits += cell.substr(comma + 1);
        scale = cell.size() - comma - 1;
    }
    // Leading zeros only lengthen the division.
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, std::min(first, digits.size() - scale));
    const std::optional<std::string> text = ExactQuotient(digits, scale, divisor);
    if (!text) return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    nlohmann::ordered_json number = value;
    if (Normalized(number.dump()) != Normalized(*text)) return std::nullopt;
    return number;
}

}  // namespace kursy
