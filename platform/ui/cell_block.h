#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include <QMimeData>
#include <QString>

#include "platform/vcl/string_grid.h"

namespace kursy {

// The most one copy puts on the clipboard: its text and its table together, in bytes of UTF-8.
// Within it a copy takes time and memory linear in what it puts there; past it nothing is built.
inline constexpr qsizetype kClipboardLimit = qsizetype{64} << 20;

// A rectangle of grid cells in Unicode, as the clipboard takes them. The first headerRows rows
// are header cells; a caption, when not empty, says what the cells are and goes before them.
struct CellBlock {
    std::vector<std::vector<QString>> rows;
    int headerRows = 0;
    QString caption;
};

// A copy that would pass its limit.
class ClipboardLimitError : public std::length_error {
  public:
    ClipboardLimitError(qsizetype bytes, qsizetype limit);
    qsizetype Bytes() const { return bytes_; }

  private:
    qsizetype bytes_;
};

// Rows first to last, columns first to last of the grid, each inclusive; the grid's fixed rows
// among them are header cells. The cells keep their whole text.
CellBlock CellsOf(const TStringGrid& grid, int firstRow, int lastRow, int firstCol, int lastCol);

// The caption on a line of its own, then cells separated by tabs and rows by line ends; a cell
// (or the caption) holding a tab, a line end or a double quote is quoted as spreadsheets read it
// on paste.
QString PlainText(const CellBlock& block);
// A table of the same cells, the caption as its <caption>, header cells as <th>, every text
// escaped.
QString HtmlTable(const CellBlock& block);
// The bytes of UTF-8 that PlainText and HtmlTable hold together, counted without building them.
qsizetype ClipboardBytes(const CellBlock& block);
// Both forms; past the limit nothing is built and ClipboardLimitError is thrown.
std::unique_ptr<QMimeData> MimeData(const CellBlock& block, qsizetype limit = kClipboardLimit);

}  // namespace kursy
