#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date_time.h"

namespace kursy {

// The day "dd.mm.yyyy" names, as the bank writes its days: exactly ten characters, digits where
// digits go, a day that exists; none for anything else.
std::optional<TDateTime> ReadDottedDay(std::string_view text);

// The day of value as YYYY-MM-DD, whatever the user's format.
std::string IsoDayText(TDateTime value);

}  // namespace kursy
