#pragma once

#include <vector>

#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/vcl/static_text.h"
#include "platform/vcl/string_grid.h"

namespace kursy {

// What one successful load shows, in windows-1251: the day, the headline and the grid's rows,
// the header row first.
struct RatesTable {
    TDateTime day;
    AnsiString headline;
    std::vector<std::vector<AnsiString>> rows;
};

RatesTable TableOf(TDateTime day, const TStaticText& headline, const TStringGrid& grid);

}  // namespace kursy
