#include "platform/ui/cell_block.h"

#include <algorithm>
#include <string>

#include "platform/ui/qt_text.h"

namespace kursy {
namespace {

// Qt's own replace() and toHtmlEscaped() are avoided here: replace() moves the rest of the text
// once per 1 024 matches, which made a cell of 60 M quotes take minutes and gigabytes. Each form
// is written once by a writer that appends pieces, after a counting pass over the same pieces has
// given its exact size.

// Counts what a form would hold: UTF-16 units, the size it is made at, and bytes of UTF-8 for the
// limit.
class Counter {
  public:
    void Add(QChar c) {
        ++units_;
        bytes_ += Utf8Bytes(c);
    }
    void Add(QLatin1StringView text) {
        units_ += text.size();
        bytes_ += text.size();
    }
    void Add(QStringView text) {
        units_ += text.size();
        for (QChar c : text) bytes_ += Utf8Bytes(c);
    }
    qsizetype Units() const { return units_; }
    qsizetype Bytes() const { return bytes_; }

  private:
    // A surrogate pair is 4 bytes, two for each half.
    static qsizetype Utf8Bytes(QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x80) return 1;
        if (u < 0x800 || c.isSurrogate()) return 2;
        return 3;
    }

    qsizetype units_ = 0;
    qsizetype bytes_ = 0;
};

// Writes into a text made at its final size, so it never grows or moves.
class Writer {
  public:
    explicit Writer(qsizetype units) : text_(units, Qt::Uninitialized), next_(text_.data()) {}
    void Add(QChar c) { *next_++ = c; }
    void Add(QLatin1StringView text) {
        for (char c : text) *next_++ = QLatin1Char(c);
    }
    void Add(QStringView text) {
        std::copy(text.begin(), text.end(), next_);
        next_ += text.size();
    }
    QString Take() { return std::move(text_); }

  private:
    QString text_;
    QChar* next_;
};

bool NeedsQuotes(QStringView cell) {
    for (QChar c : cell) {
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'"') return true;
    }
    return false;
}

template <class Sink>
void PutQuoted(Sink& sink, QStringView cell) {
    if (!NeedsQuotes(cell)) {
        sink.Add(cell);
        return;
    }
    sink.Add(QChar(u'"'));
    qsizetype start = 0;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] != u'"') continue;
        sink.Add(cell.mid(start, i + 1 - start));
        sink.Add(QChar(u'"'));
        start = i + 1;
    }
    sink.Add(cell.mid(start));
    sink.Add(QChar(u'"'));
}

// Line ends inside a cell stay line ends in the table, as the grid draws them: CR LF, CR and LF
// each give one <br>.
template <class Sink>
void PutEscaped(Sink& sink, QStringView cell) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        QLatin1StringView entity;
        switch (cell[i].unicode()) {
            case u'<':
                entity = QLatin1StringView("&lt;");
                break;
            case u'>':
                entity = QLatin1StringView("&gt;");
                break;
            case u'&':
                entity = QLatin1StringView("&amp;");
                break;
            case u'"':
                entity = QLatin1StringView("&quot;");
                break;
            case u'\n':
            case u'\r':
                entity = QLatin1StringView("<br>");
                break;
            default:
                continue;
        }
        sink.Add(cell.mid(start, i - start));
        sink.Add(entity);
        if (cell[i] == u'\r' && i + 1 < cell.size() && cell[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    sink.Add(cell.mid(start));
}

template <class Sink>
void PutPlainText(Sink& sink, const CellBlock& block) {
    if (!block.caption.isEmpty()) {
        PutQuoted(sink, block.caption);
        if (!block.rows.empty()) sink.Add(QChar(u'\n'));
    }
    for (std::size_t row = 0; row < block.rows.size(); ++row) {
        if (row > 0) sink.Add(QChar(u'\n'));
        const std::vector<QString>& cells = block.rows[row];
        for (std::size_t col = 0; col < cells.size(); ++col) {
            if (col > 0) sink.Add(QChar(u'\t'));
            PutQuoted(sink, cells[col]);
        }
    }
}

template <class Sink>
void PutHtmlTable(Sink& sink, const CellBlock& block) {
    // Without the character set some programs read the UTF-8 on the clipboard as Latin-1.
    sink.Add(QLatin1StringView(
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"><table>\n"));
    if (!block.caption.isEmpty()) {
        sink.Add(QLatin1StringView("<caption>"));
        PutEscaped(sink, block.caption);
        sink.Add(QLatin1StringView("</caption>\n"));
    }
    for (std::size_t row = 0; row < block.rows.size(); ++row) {
        const bool header = static_cast<int>(row) < block.headerRows;
        const QLatin1StringView open(header ? "<th>" : "<td>");
        const QLatin1StringView close(header ? "</th>" : "</td>");
        sink.Add(QLatin1StringView("<tr>"));
        for (const QString& cell : block.rows[row]) {
            sink.Add(open);
            PutEscaped(sink, cell);
            sink.Add(close);
        }
        sink.Add(QLatin1StringView("</tr>\n"));
    }
    sink.Add(QLatin1StringView("</table>\n"));
}

Counter PlainSize(const CellBlock& block) {
    Counter counter;
    PutPlainText(counter, block);
    return counter;
}

Counter HtmlSize(const CellBlock& block) {
    Counter counter;
    PutHtmlTable(counter, block);
    return counter;
}

QString BuildPlainText(const CellBlock& block, const Counter& size) {
    Writer writer(size.Units());
    PutPlainText(writer, block);
    return writer.Take();
}

QString BuildHtmlTable(const CellBlock& block, const Counter& size) {
    Writer writer(size.Units());
    PutHtmlTable(writer, block);
    return writer.Take();
}

}  // namespace

ClipboardLimitError::ClipboardLimitError(qsizetype bytes, qsizetype limit)
    : std::length_error("a copy of " + std::to_string(bytes) + " bytes passes the clipboard's " +
                        std::to_string(limit)),
      bytes_(bytes) {}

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
    return BuildPlainText(block, PlainSize(block));
}

QString HtmlTable(const CellBlock& block) {
    return BuildHtmlTable(block, HtmlSize(block));
}

qsizetype ClipboardBytes(const CellBlock& block) {
    return PlainSize(block).Bytes() + HtmlSize(block).Bytes();
}

std::unique_ptr<QMimeData> MimeData(const CellBlock& block, qsizetype limit) {
    const Counter plain = PlainSize(block);
    const Counter html = HtmlSize(block);
    const qsizetype bytes = plain.Bytes() + html.Bytes();
    if (bytes > limit) throw ClipboardLimitError(bytes, limit);
    auto data = std::make_unique<QMimeData>();
    data->setText(BuildPlainText(block, plain));
    data->setHtml(BuildHtmlTable(block, html));
    return data;
}

}  // namespace kursy
