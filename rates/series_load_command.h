#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/date_time.h"
#include "platform/http/http_client.h"
#include "platform/vcl/services.h"
#include "platform/xml/xml_document.h"
#include "rates/currency_list.h"
#include "rates/series_record.h"

namespace kursy {

// The one message of a failed series load, in every locale.
inline constexpr const char* kSeriesFailureMessage = "Динамика курса не загружена!";

// A currency and its series, as one load gives them.
struct CurrencySeries {
    CurrencyItem Currency;
    Series Rates;
};

// The currency of a load: a code the bank's lists resolve (a letter code or an ID), or an item
// resolved before, for which no list is asked.
using SeriesCurrency = std::variant<std::string_view, CurrencyItem>;

// Resolves the currency through the bank's lists and loads its series over [from, to], the lists
// and the series within one budget of exchanges (TNMHTTP::LoadBudget). The cursor is busy through
// services while the load runs. Any failure of either load ends in the one message through
// services, after the cursor is back, never in an exception, and gives none; a load ended by
// TNMHTTP::Abort gives none without a message. EUnknownCurrency propagates, before any series is
// asked for: the code is at fault, not a load.
std::optional<CurrencySeries> LoadCurrencySeries(TNMHTTP& http, TXMLDocument& doc,
                                                 IServices& services,
                                                 const SeriesCurrency& currency, TDateTime from,
                                                 TDateTime to,
                                                 const std::string& ratesHost = kRatesHost);

}  // namespace kursy
