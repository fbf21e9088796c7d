/*
 * Parses integer text by rewriting a leading 0x as '$' and skipping leading spaces. A '$', 'x' or
 * 'X' prefix then selects hexadecimal, and anything else decimal. Each reader rejects any
 * non-digit and stops as soon as the value leaves its range.
 */
#include "platform/vcl/str_to_int.h"

#include <cstdint>
#include <string>

namespace kursy {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<int> ReadHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // The range is checked after each digit, so the 64-bit accumulator stays below 16 × 2^32
        // and cannot overflow however many digits follow.
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

std::optional<int> ReadDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // The negative limit is 2147483648, one more than the positive one, so "-2147483648" fits
    // while "2147483648" fails.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::optional<int> TryStrToInt(std::string_view text) {
    std::string replaced;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        replaced = "$";
        replaced.append(text.substr(2));
        text = replaced;
    }
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    if (text.front() == '$' || text.front() == 'x' || text.front() == 'X') {
        return ReadHex(text.substr(1));
    }
    // This case catches a 0x that the rewrite above skipped: one after blanks, as in " 0x1F", or
    // the bare "0x", which reaches ReadHex with no digits and gives nullopt.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ReadHex(text.substr(2));
    }
    return ReadDecimal(text);
}

int StrToIntDef(std::string_view text, int def) {
    return TryStrToInt(text).value_or(def);
}

}  // namespace kursy
