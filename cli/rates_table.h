#pragma once

#include <optional>
#include <vector>

#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/vcl/static_text.h"
#include "platform/vcl/string_grid.h"

namespace kursy {

// What one successful load shows, in windows-1251: the day, the headline and the grid's rows,
// the header row first; and the day of the list the bank answered with (RatesListDate).
struct RatesTable {
    TDateTime day;
    AnsiString headline;
    std::vector<std::vector<AnsiString>> rows;
    std::optional<TDateTime> listDay = std::nullopt;
};

RatesTable TableOf(TDateTime day, const TStaticText& headline, const TStringGrid& grid);

}  // namespace kursy
