#pragma once

#include <optional>
#include <string>

#include "cli/printout.h"
#include "cli/text_sink.h"
#include "platform/core/date_time.h"
#include "rates/rate_columns.h"

namespace kursy {

// The day's rates as one JSON object in UTF-8: {"date": "YYYY-MM-DD", "list_date": the day of
// the list the bank answered with, or null when the document does not say, "headline": ...,
// "columns": [the header row], "rates": [{"NumCode", "CharCode", "Nominal", "Name", "Value": the
// cells as text, and "nominal", "value": numbers where DecimalNumber gives one}, ...]}, then a
// line end; written a row at a time as printout gives them.
void WriteRatesJson(TDateTime day, std::optional<TDateTime> listDay, const Printout& printout,
                    TextSink& out);

// The key of a number column's value beside its text: its field in lower case, "nominal" beside
// "Nominal".
std::string NumberKey(const RateColumn& column);

}  // namespace kursy
