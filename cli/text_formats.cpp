#include "cli/text_formats.h"

namespace kursy {
namespace {

AnsiString TsvField(const AnsiString& text) {
    AnsiString out;
    out.reserve(text.size());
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
    return out;
}

AnsiString CsvField(const AnsiString& text) {
    if (text.find_first_of(",\"\r\n") == AnsiString::npos) return text;
    AnsiString out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

template <typename Field>
AnsiString Lines(const RatesTable& table, char separator, const char* lineEnd, Field field) {
    AnsiString out = field(table.headline) + lineEnd;
    for (const auto& row : table.rows) {
        for (std::size_t col = 0; col < row.size(); ++col) {
            if (col > 0) out += separator;
            out += field(row[col]);
        }
        out += lineEnd;
    }
    return out;
}

}  // namespace

AnsiString FormatTsv(const RatesTable& table) {
    return Lines(table, '\t', "\n", TsvField);
}

AnsiString FormatCsv(const RatesTable& table) {
    return Lines(table, ',', "\r\n", CsvField);
}

}  // namespace kursy
