#pragma once

#include <memory>
#include <vector>

#include <QMimeData>
#include <QString>

#include "platform/vcl/string_grid.h"

namespace kursy {

// A rectangle of grid cells in Unicode, as the clipboard takes them. The first headerRows rows
// are header cells.
struct CellBlock {
    std::vector<std::vector<QString>> rows;
    int headerRows = 0;
};

// Rows first to last, columns first to last of the grid, each inclusive; the grid's fixed rows
// among them are header cells. The cells keep their whole text.
CellBlock CellsOf(const TStringGrid& grid, int firstRow, int lastRow, int firstCol, int lastCol);

// Cells separated by tabs and rows by line ends, a cell holding a tab, a line end or a double
// quote quoted as spreadsheets read it on paste.
QString PlainText(const CellBlock& block);
// A table of the same cells, header cells as <th>, every text escaped.
QString HtmlTable(const CellBlock& block);
// Both forms.
std::unique_ptr<QMimeData> MimeData(const CellBlock& block);

}  // namespace kursy
