#include "rates/day_text.h"

#include <charconv>
#include <cstdio>

namespace kursy {
namespace {

// All digits, at least one: what from_chars alone would let a sign or a short read through.
std::optional<int> DigitsValue(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::optional<TDateTime> ReadDottedDay(std::string_view text) {
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    const std::optional<int> day = DigitsValue(text.substr(0, 2));
    const std::optional<int> month = DigitsValue(text.substr(3, 2));
    const std::optional<int> year = DigitsValue(text.substr(6, 4));
    if (!day || !month || !year || !IsValidDate(*year, *month, *day)) return std::nullopt;
    return EncodeDate(*year, *month, *day);
}

std::string IsoDayText(TDateTime value) {
    const DateParts parts = DecodeDate(value);
    char text[40];  // room for any int, so the compiler sees no truncation
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.Year, parts.Month, parts.Day);
    return text;
}

}  // namespace kursy
