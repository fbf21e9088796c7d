#pragma once

#include <vector>

#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/vcl/string_grid.h"

namespace kursy {

// A currency of the day's table, its texts as the bank gives them.
struct ListedRate {
    AnsiString CharCode;
    AnsiString Name;
    AnsiString Nominal;
    AnsiString Value;

    friend bool operator==(const ListedRate&, const ListedRate&) = default;
};

// The rates a window shows: their day and the currencies in the table's order.
struct ShownRates {
    TDateTime Day;
    std::vector<ListedRate> Rates;
};

// Rows 1 to count of the rates grid, whose columns are the rate fields in their order.
ShownRates RatesOfGrid(const TStringGrid& grid, int count, TDateTime day);

}  // namespace kursy
