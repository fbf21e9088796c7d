#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date_time.h"
#include "platform/http/http_client.h"
#include "platform/vcl/services.h"
#include "platform/xml/xml_document.h"
#include "rates/currency_list.h"
#include "rates/series.h"

namespace kursy {

// The one message of a failed series load, in every locale.
inline constexpr const char* kSeriesFailureMessage = "Динамика курса не загружена!";

// A currency and its series, as one load gives them.
struct CurrencySeries {
    CurrencyItem Currency;
    Series Rates;
};

// Resolves code through the bank's lists and loads its series over [from, to], the lists and the
// series within one budget of exchanges (TNMHTTP::LoadBudget). Any failure of either load ends in
// the one message through services, never in an exception, and gives none; a load ended by
// TNMHTTP::Abort gives none without a message. EUnknownCurrency propagates, before any series is
// asked for: the code is at fault, not a load.
std::optional<CurrencySeries> LoadCurrencySeries(TNMHTTP& http, TXMLDocument& doc,
                                                 IServices& services, std::string_view code,
                                                 TDateTime from, TDateTime to,
                                                 const std::string& ratesHost = kRatesHost);

}  // namespace kursy
