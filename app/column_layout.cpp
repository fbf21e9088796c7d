#include "app/column_layout.h"

#include "rates/rate_columns.h"

namespace kursy {

void LayOutColumns(TStringGrid& grid, const std::function<int()>& clientWidth) {
    constexpr int kColumns = static_cast<int>(kRateColumns.size());
    constexpr int kName = RateColumnIndex(kNameColumn);
    static_assert(kName >= 0);
    grid.SetColCount(kColumns);
    for (int col = 0; col < kColumns; ++col) {
        if (col == kName) continue;
        // Extended precision, truncated: the tenth of any width of zero or more, exactly.
        grid.SetColWidth(col, static_cast<int>(clientWidth() * 0.1L));
    }
    // The short columns share one width, so any of them stands for the rest.
    const int shortWidth = grid.ColWidth(kName == 0 ? 1 : 0);
    grid.SetColWidth(kName, clientWidth() - (kColumns - 1) * shortWidth - 9);
}

}  // namespace kursy
