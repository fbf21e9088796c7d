/*
 * Implements SeriesPrintout. The headline and text rows come from SeriesTitle and SeriesTableRow
 * over the loaded series, using the user's settings. Json streams one object holding the currency
 * and one record per day. Each record carries the bank's nominal and value texts as strings. Where
 * those texts read back as decimals, they also appear as numbers, with a unit rate when a quotient
 * comes out.
 */
#include "cli/series_printout.h"

#include <cstdint>
#include <limits>

#include "cli/decimal_number.h"
#include "cli/json_format.h"
#include "cli/json_stream.h"
#include "rates/day_text.h"
#include "rates/rate_columns.h"
#include "rates/redenomination.h"
#include "rates/series_table.h"

namespace kursy {
namespace {

// What Value is divided by for one unit in today's rubles: the nominal, and 1000 more before the
// redenomination of 1 January 1998.
std::uint64_t UnitDivisor(const SeriesRecord& record) {
    // Nominal 10 on a day in 1997 gives 10 * 1000 = 10000; on a later day, it gives 10.
    const bool oldRubles = InOldRubles(record.Day);
    const auto nominal = static_cast<std::uint64_t>(record.Nominal);
    const std::uint64_t scale = oldRubles ? 1000 : 1;
    // A nominal no quotient could be printed for: none.
    if (nominal > std::numeric_limits<std::uint64_t>::max() / scale) return 0;
    return nominal * scale;
}

}  // namespace

AnsiString SeriesPrintout::Headline() const {
    return SeriesTitle(loaded_.Currency, loaded_.Rates.From, loaded_.Rates.To, settings_);
}

std::size_t SeriesPrintout::RowCount() const {
    return SeriesTableRows(loaded_.Rates);
}

void SeriesPrintout::Row(std::size_t i, std::vector<AnsiString>& cells) const {
    SeriesTableRow(loaded_.Rates, i, settings_, cells);
}

void SeriesPrintout::Json(TextSink& out) const {
    const CurrencyItem& currency = loaded_.Currency;
    const Series& rates = loaded_.Rates;
    JsonStream json(out);
    json.BeginObject();
    json.Key("currency");
    json.BeginObject();
    json.Key("id");
    json.String(currency.Id);
    json.Key("code");
    json.String(ShownCode(currency));
    json.Key("name");
    json.String(AnsiToUtf8(currency.Name));
    json.EndObject();
    json.Key("from");
    json.String(IsoDayText(rates.From));
    json.Key("to");
    json.String(IsoDayText(rates.To));
    json.Key("records");
    json.BeginArray();
    for (const SeriesRecord& record : rates.Records) {
        json.BeginObject();
        json.Key("date");
        json.String(IsoDayText(record.Day));
        // String fields take the column's field names and numbers take the keys NumberKey gives,
        // so one record can hold both.
        json.Key(kNominalColumn.field);
        json.String(AnsiToUtf8(record.NominalText));
        json.Key(kValueColumn.field);
        json.String(AnsiToUtf8(record.ValueText));
        // Numbers only where they read back as the bank's decimal, as in the day's json.
        if (auto nominal = DecimalNumber(record.NominalText)) {
            json.Key(NumberKey(kNominalColumn));
            json.Scalar(*nominal);
        }
        if (auto value = DecimalNumber(record.ValueText)) {
            json.Key(NumberKey(kValueColumn));
            json.Scalar(*value);
        }
        // The unit rate is ValueText over UnitDivisor(record); when no quotient comes out, the key
        // is left out.
        if (auto unitRate = DecimalQuotientNumber(record.ValueText, UnitDivisor(record))) {
            json.Key("unit_rate");
            json.Scalar(*unitRate);
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    // The line end follows the object, as Printout's Json asks.
    out.Write("\n");
}

}  // namespace kursy
