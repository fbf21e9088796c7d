#pragma once

#include <cstddef>
#include <string_view>

namespace kursy {

// The longest ID the bank's lists hold is seven characters ("R01510A"); room to spare.
inline constexpr std::size_t kMaxBankIdLength = 32;

// Whether text can be the bank's ID of a currency ("R01235", "R01510A"). An ID goes into the
// query of a request, so only ASCII letters and digits pass: nothing in it can add to the query
// or end the request line.
constexpr bool IsBankIdText(std::string_view text) {
    if (text.empty() || text.size() > kMaxBankIdLength) return false;
    for (char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

}  // namespace kursy
