#pragma once

#include <string>
#include <string_view>

#include "platform/core/ansi_string.h"

namespace kursy {

// Text that comes from the user's locale (a date format, a name, a system message) in the
// locale's character set, codeset as nl_langinfo(CODESET) names it, to windows-1251. A character
// the code page lacks becomes '?', as in the document's text, and so does each byte that does not
// decode; a codeset iconv does not know keeps ASCII alone.
AnsiString LocaleTextToAnsi(std::string_view text, const std::string& codeset);

// Whether LocaleTextToAnsi gives every character of text: each decodes and windows-1251 has it.
bool Windows1251Writes(std::string_view text, const std::string& codeset);

}  // namespace kursy
