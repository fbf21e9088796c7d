#pragma once

#include <QString>

#include "ansi_string.h"

namespace kursy {

// Text crosses into Qt only here: the core keeps windows-1251, Qt draws Unicode.
QString ToQString(const AnsiString& text);

}  // namespace kursy
