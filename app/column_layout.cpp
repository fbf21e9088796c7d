#include "app/column_layout.h"

namespace kursy {

void LayOutColumns(TStringGrid& grid, const std::function<int()>& clientWidth) {
    grid.SetColCount(5);
    for (int col : {0, 1, 2, 4}) {
        // Extended precision, truncated: the tenth of any width of zero or more, exactly.
        grid.SetColWidth(col, static_cast<int>(clientWidth() * 0.1L));
    }
    grid.SetColWidth(3, clientWidth() - 4 * grid.ColWidth(0) - 9);
}

}  // namespace kursy
