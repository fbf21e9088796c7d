/*
 * Converts text for the terminal. windows-1251 text goes to UTF-8, then to the locale's codeset
 * when the locale is not neutral and names a set other than UTF-8. Otherwise UTF-8 passes
 * unchanged.
 */
#include "cli/terminal_text.h"

#include <langinfo.h>
#include <locale.h>

#include <utility>

#include "platform/core/locale_name.h"

namespace kursy {

TerminalText::TerminalText() {
    const char* codeset = nl_langinfo(CODESET);
    if (!IsNeutralLocale(setlocale(LC_CTYPE, nullptr)) && codeset != nullptr && !IsUtf8(codeset)) {
        codeset_ = codeset;
        CharsetConverter converter(codeset_, "UTF-8");
        // A converter that cannot be opened leaves UTF-8 unconverted.
        if (converter.Opened()) converter_ = std::move(converter);
    }
}

std::string TerminalText::operator()(std::string_view text) const {
    return FromUtf8(AnsiToUtf8(text));
}

std::string TerminalText::FromUtf8(std::string_view utf8) const {
    if (!converter_) return std::string(utf8);
    // A character the terminal's set lacks is one '?'.
    return (*converter_)(utf8).text;
}

}  // namespace kursy
