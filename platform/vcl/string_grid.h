#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/ansi_string.h"
#include "platform/core/exceptions.h"

namespace kursy {

// "Grid index out of range", "Fixed row count must be less than row count".
class EInvalidGridOperation : public Exception {
  public:
    using Exception::Exception;
};

// The rates grid's model: texts, shape and column widths. A view redraws from it through the
// change callbacks.
class TStringGrid {
  public:
    // Initial state: 5 x 5, FixedRows 1, FixedCols 0, every cell empty, DefaultColWidth 64.
    TStringGrid();

    int ColCount() const;
    // Below 1 counts as 1; new columns get DefaultColWidth.
    void SetColCount(int value);
    int RowCount() const;
    // Below 1 counts as 1; FixedRows comes down to value - 1 first when it would not fit;
    // kept rows keep their texts.
    void SetRowCount(int value);
    int FixedRows() const;
    // Throws EInvalidGridOperation: "Grid index out of range" for value < 0,
    // "Fixed row count must be less than row count" for value >= RowCount.
    void SetFixedRows(int value);

    // Throws EInvalidGridOperation "Grid index out of range" for an index outside the grid.
    const AnsiString& Cell(int col, int row) const;
    void SetCell(int col, int row, const AnsiString& text);
    // Every cell of the column in every row, row 0 included, becomes empty.
    void EmptyColumn(int col);

    // Widths are stored as given, zero and negative included.
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int DefaultColWidth() const;

    // Views subscribe here: a cell's text changed; the shape (rows, columns, fixed rows) changed;
    // a column width changed.
    std::function<void(int col, int row)> OnCellChanged;
    std::function<void()> OnShapeChanged;
    std::function<void(int col)> OnColWidthChanged;

  private:
    void CheckCell(int col, int row) const;

    int colCount_;
    int rowCount_;
    int fixedRows_;
    std::vector<std::vector<AnsiString>> cells_;  // [row][col]
    std::vector<int> colWidths_;
};

}  // namespace kursy
