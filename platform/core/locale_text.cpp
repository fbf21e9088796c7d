#include "platform/core/locale_text.h"

#include "platform/core/charset_converter.h"

namespace kursy {
namespace {

ConvertedText AsciiOnly(std::string_view text) {
    ConvertedText out{std::string(text)};
    for (char& c : out.text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            c = '?';
            out.whole = false;
        }
    }
    return out;
}

// Text as UTF-8.
ConvertedText Decode(std::string_view text, const std::string& codeset) {
    // A byte of UTF-8 that does not decode is left to Utf8ToAnsi, which makes it '?' as it does
    // a character the code page lacks.
    if (IsUtf8(codeset)) return {std::string(text)};
    const CharsetConverter converter("UTF-8", codeset);
    if (!converter.Opened()) return AsciiOnly(text);
    return converter(text);
}

}  // namespace

AnsiString LocaleTextToAnsi(std::string_view text, const std::string& codeset) {
    return Utf8ToAnsi(Decode(text, codeset).text);
}

bool Windows1251Writes(std::string_view text, const std::string& codeset) {
    const ConvertedText decoded = Decode(text, codeset);
    return decoded.whole && AnsiToUtf8(Utf8ToAnsi(decoded.text)) == decoded.text;
}

}  // namespace kursy
