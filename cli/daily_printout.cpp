/*
 * Serves a loaded day's rates grid as a Printout, copying a row's cells when asked. Json passes
 * the same rows to WriteRatesJson with the requested day and the list day.
 */
#include "cli/daily_printout.h"
#include "cli/json_format.h"

namespace kursy {

std::size_t DailyPrintout::RowCount() const {
    return static_cast<std::size_t>(grid_.RowCount());
}

void DailyPrintout::Row(std::size_t i, std::vector<AnsiString>& cells) const {
    cells.resize(static_cast<std::size_t>(grid_.ColCount()));
    for (std::size_t col = 0; col < cells.size(); ++col) {
        cells[col] = grid_.Cell(static_cast<int>(col), static_cast<int>(i));
    }
}

void DailyPrintout::Json(TextSink& out) const {
    WriteRatesJson(day_, listDay_, *this, out);
}

}  // namespace kursy
