/*
 * Turns the two spaces windows-1251 lacks into no-break spaces, then converts the text to
 * windows-1251 and reads it with ReadAmount.
 */
#include "rates/amount_utf8.h"

#include <string>

#include "platform/core/ansi_string.h"

namespace kursy {

Decimal ReadAmountUtf8(std::string_view utf8) {
    std::string text(utf8);
    for (std::string_view space : {"\xE2\x80\x89", "\xE2\x80\xAF"}) {
        for (std::size_t at = text.find(space); at != std::string::npos;
             at = text.find(space, at)) {
            text.replace(at, space.size(), "\xC2\xA0");
        }
    }
    return ReadAmount(Utf8ToAnsi(text));
}

}  // namespace kursy
