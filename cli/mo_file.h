#pragma once

#include <optional>
#include <string_view>

namespace kursy {

// The translation of msgid in the bytes of a compiled gettext catalogue (a .mo file, either byte
// order); none when the catalogue lacks it or is not one. Every offset is checked against the
// bytes, so a damaged file only translates less.
std::optional<std::string_view> FindTranslation(std::string_view mo, std::string_view msgid);

}  // namespace kursy
