/*
 * Stores the grid's texts as rows of columns, plus its column widths, with the vectors sized to
 * ColCount and RowCount. Every setter returns early when nothing changes, so each callback fires
 * only for a real change. Shape setters raise counts below 1 to 1 and resize the storage before
 * updating the count and notifying. Cell and width accessors throw EInvalidGridOperation for an
 * index outside the current shape.
 */
#include "platform/vcl/string_grid.h"

namespace kursy {
namespace {

constexpr int kDefaultColWidth = 64;
constexpr int kInitialCount = 5;

[[noreturn]] void IndexOutOfRange() {
    throw EInvalidGridOperation("Grid index out of range");
}

}  // namespace

TStringGrid::TStringGrid()
    : colCount_(kInitialCount),
      rowCount_(kInitialCount),
      fixedRows_(1),
      cells_(kInitialCount, std::vector<AnsiString>(kInitialCount)),
      colWidths_(kInitialCount, kDefaultColWidth) {}

int TStringGrid::DefaultColWidth() const {
    return kDefaultColWidth;
}

int TStringGrid::ColCount() const {
    return colCount_;
}

void TStringGrid::SetColCount(int value) {
    if (value < 1) value = 1;
    if (value == colCount_) return;
    // Every row is resized so that cells_[row][col] stays valid for each col below the new count;
    // dropped columns lose their texts.
    for (auto& row : cells_) row.resize(value);
    colWidths_.resize(value, kDefaultColWidth);
    colCount_ = value;
    if (OnShapeChanged) OnShapeChanged();
}

int TStringGrid::RowCount() const {
    return rowCount_;
}

void TStringGrid::SetRowCount(int value) {
    if (value < 1) value = 1;
    if (value == rowCount_) return;
    // Example: RowCount 5, FixedRows 1, then SetRowCount(1) makes FixedRows 0, so FixedRows stays
    // below RowCount.
    if (value <= fixedRows_) fixedRows_ = value - 1;
    cells_.resize(value, std::vector<AnsiString>(colCount_));
    rowCount_ = value;
    if (OnShapeChanged) OnShapeChanged();
}

int TStringGrid::FixedRows() const {
    return fixedRows_;
}

void TStringGrid::SetFixedRows(int value) {
    // Setting the current value returns at once, before the range checks run.
    if (value == fixedRows_) return;
    if (value < 0) IndexOutOfRange();
    if (value >= rowCount_) {
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    }
    fixedRows_ = value;
    if (OnShapeChanged) OnShapeChanged();
}

void TStringGrid::CheckCell(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) IndexOutOfRange();
}

const AnsiString& TStringGrid::Cell(int col, int row) const {
    CheckCell(col, row);
    return cells_[row][col];
}

void TStringGrid::SetCell(int col, int row, const AnsiString& text) {
    CheckCell(col, row);
    AnsiString& cell = cells_[row][col];
    if (cell == text) return;
    cell = text;
    if (OnCellChanged) OnCellChanged(col, row);
}

void TStringGrid::EmptyColumn(int col) {
    if (col < 0 || col >= colCount_) IndexOutOfRange();
    for (int row = 0; row < rowCount_; ++row) {
        AnsiString& cell = cells_[row][col];
        if (cell.empty()) continue;
        cell.clear();
        // One OnCellChanged fires per cleared cell; cells that were already empty are skipped and
        // notify nothing.
        if (OnCellChanged) OnCellChanged(col, row);
    }
}

int TStringGrid::ColWidth(int col) const {
    if (col < 0 || col >= colCount_) IndexOutOfRange();
    return colWidths_[col];
}

void TStringGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= colCount_) IndexOutOfRange();
    if (colWidths_[col] == width) return;
    colWidths_[col] = width;
    if (OnColWidthChanged) OnColWidthChanged(col);
}

}  // namespace kursy
