#pragma once

#include <string>

#include "platform/core/date_time.h"
#include "platform/core/regional_settings.h"

namespace kursy {

// The day a command-line argument names: YYYY-MM-DD, or a date text in the user's short date
// format. Throws EConvertError when it names no day.
TDateTime ReadDateArgument(const std::string& text, const RegionalSettings& settings);

}  // namespace kursy
