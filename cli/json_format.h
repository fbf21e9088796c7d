#pragma once

#include <string>

#include "cli/rates_table.h"

namespace kursy {

// One JSON object in UTF-8: {"date": "YYYY-MM-DD", "list_date": the list's day or null,
// "headline": ..., "columns": [the header row],
// "rates": [{"NumCode", "CharCode", "Nominal", "Name", "Value": the cells as text, and "nominal",
// "value": numbers where DecimalNumber gives one}, ...]}, then a line end.
std::string FormatJson(const RatesTable& table);

}  // namespace kursy
