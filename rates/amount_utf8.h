#pragma once

#include <string_view>

#include "rates/amount.h"

namespace kursy {

// ReadAmount of a text in UTF-8, as a window or a terminal gives it: the spaces windows-1251
// lacks (thin U+2009, narrow no-break U+202F) group as a no-break one does.
Decimal ReadAmountUtf8(std::string_view utf8);

}  // namespace kursy
