#include "rates/series_request.h"

#include "platform/core/regional_settings.h"
#include "rates/bank_id.h"

namespace kursy {
namespace {

AnsiString RequestDateText(TDateTime date) {
    // As the bank documents the service, whatever the user's own format.
    return DateToStr(date, RegionalSettings{"dd/MM/yyyy", '/'});
}

}  // namespace

AnsiString FetchSeries(TNMHTTP& http, std::string_view id, TDateTime from, TDateTime to,
                       const std::string& ratesHost) {
    // An ID from a list the network gave must not add to the query or break the request line.
    if (!IsBankIdText(id)) {
        throw ESeriesInvalid("'" + std::string(id) + "' is no ID of letters and digits");
    }
    return FetchRatesBody(
        http, RatesScriptUrl(ratesHost, "XML_dynamic.asp?date_req1=" + RequestDateText(from) +
                                            "&date_req2=" + RequestDateText(to) +
                                            "&VAL_NM_RQ=" + std::string(id)));
}
}  // namespace kursy
