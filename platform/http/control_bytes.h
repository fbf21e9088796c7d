#pragma once

#include <algorithm>
#include <string_view>

namespace kursy {

// A byte below 0x20, or 0x7F: in a value sent on, it could end a line and write one of its own.
inline bool HoldsControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// A byte of 0x80 or above: no host name holds one, and a target carries it percent-encoded.
inline bool HoldsEightBitByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace kursy
