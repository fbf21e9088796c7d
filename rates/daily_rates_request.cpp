#include "rates/daily_rates_request.h"

#include <utility>

#include "platform/core/regional_settings.h"

namespace kursy {
namespace {

AnsiString RequestDateText(TDateTime date) {
    // The bank reads day, month and year in digits in this order: a user's month-first or
    // two-digit-year format would ask for another day and be answered as if it were this one.
    return DateToStr(date, RegionalSettings{"dd.MM.yyyy", '.'});
}

}  // namespace

std::string RatesScriptUrl(const std::string& ratesHost, std::string_view scriptAndQuery) {
    return "http://" + ratesHost + "/scripts/" + std::string(scriptAndQuery);
}

AnsiString FetchRatesBody(TNMHTTP& http, const std::string& url) {
    http.InputFileMode = false;
    http.OutputFileMode = false;
    http.Get(url);
    if (http.StatusCode >= 400) {
        throw EErrorStatus("Status " + std::to_string(http.StatusCode) + " for " + url);
    }
    // Handed over, not copied: up to 64 MiB that the component need not hold twice.
    return std::move(http.Body);
}

AnsiString FetchDailyRates(TNMHTTP& http, TDateTime date, const std::string& ratesHost) {
    return FetchRatesBody(
        http, RatesScriptUrl(ratesHost, "XML_daily.asp?date_req=" + RequestDateText(date)));
}

}  // namespace kursy
