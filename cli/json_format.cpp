/*
 * Writes a day's rates as one JSON object. It holds the requested day, the bank's list day or
 * null, the headline, the header row as columns, and each later row as a rate object.
 */
#include "cli/json_format.h"

#include <vector>

#include "cli/decimal_number.h"
#include "cli/json_stream.h"
#include "rates/day_text.h"

namespace kursy {
namespace {

void WriteRate(JsonStream& json, const std::vector<AnsiString>& row) {
    json.BeginObject();
    for (std::size_t col = 0; col < kRateColumns.size(); ++col) {
        json.Key(kRateColumns[col].field);
        // Every rate field is written as a string; a cell missing from a short row is written as
        // an empty string.
        json.String(col < row.size() ? AnsiToUtf8(row[col]) : std::string());
    }
    // Numeric columns also get a number under a lowercased key, only when DecimalNumber reads the
    // cell back exactly. An unreadable cell just has no such key.
    for (std::size_t col = 0; col < kRateColumns.size() && col < row.size(); ++col) {
        if (!kRateColumns[col].number) continue;
        if (auto number = DecimalNumber(row[col])) {
            json.Key(NumberKey(kRateColumns[col]));
            json.Scalar(*number);
        }
    }
    json.EndObject();
}

}  // namespace

std::string NumberKey(const RateColumn& column) {
    std::string key = column.field;
    for (char& c : key) {
        // Only ASCII capitals change: a field named Value gives the key value.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

void WriteRatesJson(TDateTime day, std::optional<TDateTime> listDay, const Printout& printout,
                    TextSink& out) {
    JsonStream json(out);
    json.BeginObject();
    json.Key("date");
    json.String(IsoDayText(day));
    json.Key("list_date");
    if (listDay) {
        json.String(IsoDayText(*listDay));
    } else {
        json.Scalar(nullptr);
    }
    json.Key("headline");
    json.String(AnsiToUtf8(printout.Headline()));

    const std::size_t rows = printout.RowCount();
    std::vector<AnsiString> cells;
    json.Key("columns");
    json.BeginArray();
    if (rows > 0) {
        printout.Row(0, cells);
        for (const AnsiString& cell : cells) json.String(AnsiToUtf8(cell));
    }
    json.EndArray();
    json.Key("rates");
    json.BeginArray();
    for (std::size_t row = 1; row < rows; ++row) {
        printout.Row(row, cells);
        WriteRate(json, cells);
    }
    json.EndArray();
    json.EndObject();
    out.Write("\n");
}

}  // namespace kursy
