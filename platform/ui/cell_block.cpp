#include "platform/ui/cell_block.h"

#include "platform/ui/qt_text.h"

namespace kursy {
namespace {

QString Quoted(const QString& cell) {
    const bool plain = !cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\n')) &&
                       !cell.contains(QLatin1Char('\r')) && !cell.contains(QLatin1Char('"'));
    if (plain) return cell;
    QString quoted = cell;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Line ends inside a cell stay line ends in the table, as the grid draws them.
QString Escaped(const QString& cell) {
    QString escaped = cell.toHtmlEscaped();
    escaped.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return escaped;
}

}  // namespace

CellBlock CellsOf(const TStringGrid& grid, int firstRow, int lastRow, int firstCol, int lastCol) {
    CellBlock block;
    for (int row = firstRow; row <= lastRow; ++row) {
        std::vector<QString>& cells = block.rows.emplace_back();
        for (int col = firstCol; col <= lastCol; ++col)
            cells.push_back(ToQString(grid.Cell(col, row)));
        if (row < grid.FixedRows()) ++block.headerRows;
    }
    return block;
}

QString PlainText(const CellBlock& block) {
    QString text;
    for (std::size_t row = 0; row < block.rows.size(); ++row) {
        if (row > 0) text += QLatin1Char('\n');
        const std::vector<QString>& cells = block.rows[row];
        for (std::size_t col = 0; col < cells.size(); ++col) {
            if (col > 0) text += QLatin1Char('\t');
            text += Quoted(cells[col]);
        }
    }
    return text;
}

QString HtmlTable(const CellBlock& block) {
    // Without the character set some programs read the UTF-8 on the clipboard as Latin-1.
    QString html = QStringLiteral(
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"><table>\n");
    for (std::size_t row = 0; row < block.rows.size(); ++row) {
        const QLatin1String tag(static_cast<int>(row) < block.headerRows ? "th" : "td");
        html += QLatin1String("<tr>");
        for (const QString& cell : block.rows[row])
            html += QLatin1Char('<') + tag + QLatin1Char('>') + Escaped(cell) +
                    QLatin1String("</") + tag + QLatin1Char('>');
        html += QLatin1String("</tr>\n");
    }
    html += QLatin1String("</table>\n");
    return html;
}

std::unique_ptr<QMimeData> MimeData(const CellBlock& block) {
    auto data = std::make_unique<QMimeData>();
    data->setText(PlainText(block));
    data->setHtml(HtmlTable(block));
    return data;
}

}  // namespace kursy
