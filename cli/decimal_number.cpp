#include "cli/decimal_number.h"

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

}  // namespace

std::optional<nlohmann::ordered_json> DecimalNumber(std::string_view cell) {
    if (!IsPlainDecimal(cell)) return std::nullopt;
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

}  // namespace kursy
