#pragma once

#include <string_view>

#include <QString>

#include "platform/core/ansi_string.h"

namespace kursy {

// Text crosses into Qt only here: the core keeps windows-1251, Qt draws Unicode.
QString ToQString(std::string_view text);

}  // namespace kursy
