/*
 * Reads a rates grid's data rows back into ShownRates, one ListedRate per row, each column found
 * through RateColumnIndex.
 */
#include "rates/shown_rates.h"

#include "rates/rate_columns.h"

namespace kursy {
ShownRates RatesOfGrid(const TStringGrid& grid, int count, TDateTime day) {
    ShownRates shown{day, {}};
    // A zero or negative count reserves nothing and adds no row.
    shown.Rates.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int row = 1; row <= count; ++row) {
        shown.Rates.push_back({grid.Cell(RateColumnIndex(kCharCodeColumn), row),
                               grid.Cell(RateColumnIndex(kNameColumn), row),
                               grid.Cell(RateColumnIndex(kNominalColumn), row),
                               grid.Cell(RateColumnIndex(kValueColumn), row)});
    }
    return shown;
}

}  // namespace kursy
