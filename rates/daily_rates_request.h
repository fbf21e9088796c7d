#pragma once

#include <string>

#include "ansi_string.h"
#include "date_time.h"
#include "nmhttp.h"
#include "regional_settings.h"

namespace kursy {

inline constexpr const char* kRatesHost = "www.cbr.ru";

// The body of the bank's answer for the day of date, unchanged. Any failure propagates.
AnsiString FetchDailyRates(TNMHTTP& http, TDateTime date, const RegionalSettings& settings,
                           const std::string& ratesHost = kRatesHost);

}  // namespace kursy
