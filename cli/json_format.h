#pragma once

#include <string>

#include "cli/rates_table.h"
#include "rates/rate_columns.h"

namespace kursy {

// One JSON object in UTF-8: {"date": "YYYY-MM-DD", "headline": ..., "columns": [the header row],
// "rates": [{"NumCode", "CharCode", "Nominal", "Name", "Value": the cells as text, and "nominal",
// "value": numbers where DecimalNumber gives one}, ...]}, then a line end.
std::string FormatJson(const RatesTable& table);

// The key of a number column's value beside its text: its field in lower case, "nominal" beside
// "Nominal".
std::string NumberKey(const RateColumn& column);

}  // namespace kursy
