#pragma once

#include <string>
#include <string_view>

#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/core/exceptions.h"
#include "platform/http/http_client.h"

namespace kursy {

inline constexpr const char* kRatesHost = "www.cbr.ru";

// The final answer carried a status of 400 or more: its body is an error page, however
// well-formed, and never the day's rates.
class EErrorStatus : public Exception {
  public:
    using Exception::Exception;
};

// The address of one of the bank's scripts on ratesHost, with its query: "XML_daily.asp?...".
std::string RatesScriptUrl(const std::string& ratesHost, std::string_view scriptAndQuery);

// The body of the answer to url, unchanged, moved out of http.Body: the rules every request to the
// bank keeps, whatever it asks for. Any failure of the client propagates; a final status of 400 or
// more is EErrorStatus.
AnsiString FetchRatesBody(TNMHTTP& http, const std::string& url);

// The body of the bank's answer for the day of date, unchanged; the query names the day as
// "dd.MM.yyyy" whatever the user's settings. Any failure propagates; an error status is one.
AnsiString FetchDailyRates(TNMHTTP& http, TDateTime date,
                           const std::string& ratesHost = kRatesHost);

}  // namespace kursy
