#include "cli/series_printout.h"

#include <cstdint>
#include <limits>

#include "cli/date_argument.h"
#include "cli/decimal_number.h"
#include "cli/json_format.h"
#include "cli/json_stream.h"
#include "rates/rate_columns.h"

namespace kursy {
namespace {

// What Value is divided by for one unit in today's rubles: the nominal, and 1000 more before the
// redenomination of 1 January 1998.
std::uint64_t UnitDivisor(const SeriesRecord& record) {
    const bool oldRubles = record.Day.Value < EncodeDate(1998, 1, 1).Value;
    const auto nominal = static_cast<std::uint64_t>(record.Nominal);
    const std::uint64_t scale = oldRubles ? 1000 : 1;
    // A nominal no quotient could be printed for: none.
    if (nominal > std::numeric_limits<std::uint64_t>::max() / scale) return 0;
    return nominal * scale;
}

}  // namespace

std::string ShownCode(const CurrencyItem& currency) {
    return currency.CharCode.empty() ? currency.Id : currency.CharCode;
}

AnsiString SeriesPrintout::Headline() const {
    const CurrencyItem& currency = loaded_.Currency;
    const Series& rates = loaded_.Rates;
    return Ansi("Динамика курса: ") + currency.Name + " (" + ShownCode(currency) + "), " +
           DateToStr(rates.From, settings_) + Ansi(" — ") + DateToStr(rates.To, settings_);
}

void SeriesPrintout::Row(std::size_t i, std::vector<AnsiString>& cells) const {
    cells.resize(1 + kSeriesColumns.size());
    if (i == 0) {
        cells[0] = Ansi(kSeriesDateTitle);
        for (std::size_t col = 0; col < kSeriesColumns.size(); ++col) {
            cells[col + 1] = Ansi(kSeriesColumns[col].title);
        }
        return;
    }
    const SeriesRecord& record = loaded_.Rates.Records[i - 1];
    cells[0] = DateToStr(record.Day, settings_);
    cells[1] = record.NominalText;
    cells[2] = record.ValueText;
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
    json.String(IsoDateText(rates.From));
    json.Key("to");
    json.String(IsoDateText(rates.To));
    json.Key("records");
    json.BeginArray();
    for (const SeriesRecord& record : rates.Records) {
        json.BeginObject();
        json.Key("date");
        json.String(IsoDateText(record.Day));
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
        if (auto unitRate = DecimalQuotientNumber(record.ValueText, UnitDivisor(record))) {
            json.Key("unit_rate");
            json.Scalar(*unitRate);
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    out.Write("\n");
}

}  // namespace kursy
