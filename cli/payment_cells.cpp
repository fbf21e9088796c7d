#include "cli/payment_cells.h"

#include <vector>

#include "cli/date_argument.h"
#include "platform/core/ansi_string.h"
#include "platform/core/exceptions.h"

namespace kursy {
namespace {

std::string_view TrimmedBlanksAndNoBreakSpaces(std::string_view text) {
    // ASCII blanks and the no-break space (C2 A0 in UTF-8) at either end.
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
        } else if (text.starts_with("\xC2\xA0")) {
            text.remove_prefix(2);
        } else {
            break;
        }
    }
    for (;;) {
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
        } else if (text.ends_with("\xC2\xA0")) {
            text.remove_suffix(2);
        } else {
            break;
        }
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits, at least min and at most max of them, from at; false when fewer.
bool Digits(std::string_view text, std::size_t& at, std::size_t min, std::size_t max) {
    std::size_t n = 0;
    while (at < text.size() && IsDigit(text[at]) && n < max) {
        ++at;
        ++n;
    }
    return n >= min;
}

bool Letters(std::string_view text, std::size_t at, std::string_view upper) {
    if (text.size() - at != upper.size()) return false;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        char c = text[at + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

// H:MM, H:MM:SS or H:MM:SS.fff, then perhaps blanks and a zone (Z, +03:00, +0300) or AM/PM.
bool IsTimeOfDay(std::string_view text) {
    std::size_t at = 0;
    if (!Digits(text, at, 1, 2) || at == text.size() || text[at] != ':') return false;
    ++at;
    if (!Digits(text, at, 2, 2)) return false;
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!Digits(text, at, 2, 2)) return false;
        if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
            ++at;
            if (!Digits(text, at, 1, 9)) return false;
        }
    }
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) return true;
    if (Letters(text, at, "Z") || Letters(text, at, "AM") || Letters(text, at, "PM")) return true;
    if (text[at] != '+' && text[at] != '-') return false;
    ++at;
    if (!Digits(text, at, 2, 2)) return false;
    if (at < text.size() && text[at] == ':') ++at;
    return (at == text.size() || Digits(text, at, 2, 2)) && at == text.size();
}

// Whether text has the shape of pattern, where '9' stands for a digit.
bool Shaped(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == '9' ? !IsDigit(text[i]) : text[i] != pattern[i]) return false;
    }
    return true;
}

// One reading per text, picked by its shape: a failed one costs an exception.
std::optional<TDateTime> ReadDay(const AnsiString& text, const RegionalSettings& settings) {
    try {
        // DD.MM.YYYY whatever the user's own format; YYYY-MM-DD and the rest as DATE reads.
        if (Shaped(text, "99.99.9999")) return StrToDate(text, RegionalSettings::Russian());
        return ReadDateArgument(text, settings);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<TDateTime> ReadPaymentDate(std::string_view cell, const RegionalSettings& settings) {
    const std::string_view text = TrimmedBlanksAndNoBreakSpaces(cell);
    if (text.empty()) return std::nullopt;
    const AnsiString whole = Utf8ToAnsi(text);
    if (std::optional<TDateTime> day = ReadDay(whole, settings)) return day;
    // A time of day after the date: cut where it begins.
    for (std::size_t at = 1; at + 1 < whole.size(); ++at) {
        if ((whole[at] == ' ' || whole[at] == 'T') && IsTimeOfDay(whole.substr(at + 1))) {
            return ReadDay(whole.substr(0, at), settings);
        }
    }
    return std::nullopt;
}

std::string PaymentCode(std::string_view cell) {
    std::string code(TrimmedBlanksAndNoBreakSpaces(cell));
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return code;
}

}  // namespace kursy
