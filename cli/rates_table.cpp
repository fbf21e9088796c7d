/*
 * Copies a grid's cells row by row into a RatesTable, together with the day and the headline's
 * caption; listDay is left none.
 */
#include "cli/rates_table.h"

namespace kursy {

RatesTable TableOf(TDateTime day, const TStaticText& headline, const TStringGrid& grid) {
    RatesTable table{day, headline.Caption(), {}};
    for (int row = 0; row < grid.RowCount(); ++row) {
        std::vector<AnsiString>& cells = table.rows.emplace_back();
        for (int col = 0; col < grid.ColCount(); ++col) cells.push_back(grid.Cell(col, row));
    }
    return table;
}

}  // namespace kursy
