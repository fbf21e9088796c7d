#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date_time.h"
#include "platform/core/regional_settings.h"

namespace kursy {

// The day a date cell (UTF-8) names: YYYY-MM-DD or DD.MM.YYYY always, else the user's short date
// format as DATE reads; a time of day after the date ("2026-03-15 10:30:00",
// "2026-03-15T10:30:00Z", "3/15/2026 10:30 AM") is ignored. None when it names no day.
std::optional<TDateTime> ReadPaymentDate(std::string_view cell, const RegionalSettings& settings);

// The code a currency cell (UTF-8) holds: trimmed of blanks, in upper case.
std::string PaymentCode(std::string_view cell);

}  // namespace kursy
