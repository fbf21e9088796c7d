/*
 * Renders a printout as tab-separated or comma-separated text and hands the sink one finished line
 * per write. Both formats go through one line builder that puts the separator between cells and
 * the line end after each row, and takes the field writer as a parameter. TSV escapes backslash
 * and control characters so a cell never breaks its line. CSV leaves a cell bare unless it holds
 * something special, then quotes it whole.
 */
#include "cli/text_formats.h"

#include <string_view>
#include <vector>

namespace kursy {
namespace {

void AppendTsvField(AnsiString& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
}

void AppendCsvField(AnsiString& out, std::string_view text, char delimiter) {
    const char special[] = {delimiter, '"', '\r', '\n'};
    // Example with ';' as delimiter: "ab" is written bare, but "a;b" holds the delimiter and is
    // written "a;b" inside quotes.
    if (text.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        // Quotes are doubled inside the quoted field, so a"b becomes "a""b" once the outer quotes
        // are added.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// One line per write: the headline, then each row as it is read.
template <typename Field>
void WriteLines(const Printout& printout, char separator, std::string_view lineEnd, Field field,
                TextSink& out) {
    AnsiString line;
    if (printout.HasHeadline()) {
        field(line, printout.Headline());
        line += lineEnd;
        out.Write(line);
    }
    std::vector<AnsiString> cells;
    for (std::size_t row = 0; row < printout.RowCount(); ++row) {
        // One string is reused for every line, so it must be emptied before each row or the
        // previous row would be written again.
        line.clear();
        bool first = true;
        printout.VisitRow(row, cells, [&](std::string_view cell) {
            // The separator goes only between cells: three cells get two separators, and a row
            // with no cells is just the line end.
            if (!first) line += separator;
            first = false;
            field(line, cell);
        });
        line += lineEnd;
        out.Write(line);
    }
}

}  // namespace

void WriteTsv(const Printout& printout, TextSink& out) {
    WriteLines(printout, '\t', "\n", AppendTsvField, out);
}

void WriteCsv(const Printout& printout, TextSink& out) {
    const char delimiter = printout.CsvDelimiter();
    WriteLines(
        printout, delimiter, "\r\n",
        [delimiter](AnsiString& line, std::string_view text) {
            AppendCsvField(line, text, delimiter);
        },
        out);
}

}  // namespace kursy
