#pragma once

#include <string>
#include <string_view>

#include "platform/core/date_time.h"
#include "platform/http/http_client.h"
#include "platform/xml/xml_document.h"
#include "rates/daily_rates_request.h"
#include "rates/series_record.h"

namespace kursy {

// FetchSeries, the document and ReadSeries; every failure propagates.
Series LoadSeries(TNMHTTP& http, TXMLDocument& doc, std::string_view id, TDateTime from,
                  TDateTime to, const std::string& ratesHost = kRatesHost);

}  // namespace kursy
