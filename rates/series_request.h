#pragma once

#include <string>
#include <string_view>

#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/http/http_client.h"
#include "rates/daily_rates_request.h"
#include "rates/series_record.h"

namespace kursy {

// The body of the bank's series of currency id from from to to, unchanged; the query names the
// days as DD/MM/YYYY whatever the user's settings. The same client rules as the daily request.
AnsiString FetchSeries(TNMHTTP& http, std::string_view id, TDateTime from, TDateTime to,
                       const std::string& ratesHost = kRatesHost);

}  // namespace kursy
