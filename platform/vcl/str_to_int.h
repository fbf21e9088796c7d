#pragma once

#include <optional>
#include <string_view>

namespace kursy {

// Reads an integer the way the platform's StrToInt does: a leading "0x"/"0X" (in a text longer
// than two characters) counts as "$"; blanks in front are skipped; then either an optional sign
// and decimal digits within the 32-bit signed range, or one of "$", "x", "X", "0x", "0X" and
// hexadecimal digits within 32 bits, taken as two's complement ("$FFFFFFFF" is -1). Nothing may
// follow the digits. nullopt for any text that does not fit.
std::optional<int> TryStrToInt(std::string_view text);

// The number of the text, or def when it gives none.
int StrToIntDef(std::string_view text, int def);

}  // namespace kursy
