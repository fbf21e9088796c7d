#include "daily_rates_request.h"

namespace kursy {

AnsiString FetchDailyRates(TNMHTTP& http, TDateTime date, const RegionalSettings& settings,
                           const std::string& ratesHost) {
    http.InputFileMode = false;
    http.OutputFileMode = false;
    // The date text goes into the query as it is, slashes and all.
    std::string url =
        "http://" + ratesHost + "/scripts/XML_daily.asp?date_req=" + DateToStr(date, settings);
    http.Get(url);
    return http.Body;
}

}  // namespace kursy
