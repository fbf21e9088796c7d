/*
 * Fetches a currency's series over from..to, loads it into the caller's document, then reads and
 * checks it from that same document.
 */
#include "rates/series_load.h"

#include "rates/daily_rates_document.h"
#include "rates/series_document.h"
#include "rates/series_request.h"

namespace kursy {

Series LoadSeries(TNMHTTP& http, TXMLDocument& doc, std::string_view id, TDateTime from,
                  TDateTime to, const std::string& ratesHost) {
    LoadRatesDocument(doc, FetchSeries(http, id, from, to, ratesHost));
    return ReadSeries(doc, id, from, to);
}

}  // namespace kursy
