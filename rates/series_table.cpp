/*
 * Turns a fetched Series into a titled table: SeriesTitle heads it with the currency's name and
 * ShownCode, and a writer asks SeriesTableRows for the count, then SeriesTableRow for each row,
 * row 0 being the header and row n the record n − 1.
 */
#include "rates/series_table.h"

#include "rates/rate_columns.h"
#include "rates/series_figures.h"

namespace kursy {

static_assert(kSeriesTableColumns == 1 + kSeriesColumns.size());

std::string ShownCode(const CurrencyItem& currency) {
    return currency.CharCode.empty() ? currency.Id : currency.CharCode;
}

AnsiString SeriesTitle(const CurrencyItem& currency, TDateTime from, TDateTime to,
                       const RegionalSettings& settings) {
    return Ansi("Динамика курса: ") +
           ChartTitle(currency.Name, ShownCode(currency), from, to, settings);
}

std::size_t SeriesTableRows(const Series& series) {
    return series.Records.size() + 1;
}

void SeriesTableRow(const Series& series, std::size_t row, const RegionalSettings& settings,
                    std::vector<AnsiString>& cells) {
    cells.resize(kSeriesTableColumns);
    if (row == 0) {
        cells[0] = Ansi(kSeriesDateTitle);
        for (std::size_t col = 0; col < kSeriesColumns.size(); ++col) {
            cells[col + 1] = Ansi(kSeriesColumns[col].title);
        }
        return;
    }
    // Row n is record n − 1, so row must stay below SeriesTableRows; the index is not
    // bounds-checked.
    const SeriesRecord& record = series.Records[row - 1];
    cells[0] = DateToStr(record.Day, settings);
    cells[1] = record.NominalText;
    cells[2] = record.ValueText;
}

}  // namespace kursy
