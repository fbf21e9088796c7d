#include "cli/series_printout.h"

#include "cli/json_format.h"
#include "cli/json_stream.h"
#include "rates/day_text.h"
#include "rates/rate_columns.h"

namespace kursy {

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
    json.String(IsoDayText(rates.From));
    json.Key("to");
    json.String(IsoDayText(rates.To));
    json.Key("records");
    json.BeginArray();
    for (const SeriesRecord& record : rates.Records) {
        json.BeginObject();
        json.Key("date");
        json.String(IsoDayText(record.Day));
        json.Key(kNominalColumn.field);
        json.String(AnsiToUtf8(record.NominalText));
        json.Key(kValueColumn.field);
        json.String(AnsiToUtf8(record.ValueText));
        json.Key(NumberKey(kNominalColumn));
        json.Scalar(record.Nominal);
        json.Key(NumberKey(kValueColumn));
        json.Scalar(record.Value);
        json.Key("unit_rate");
        json.Scalar(record.UnitRate);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    out.Write("\n");
}

}  // namespace kursy
