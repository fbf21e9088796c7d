#include "cli/series_printout.h"

#include <nlohmann/json.hpp>

#include "cli/date_argument.h"
#include "cli/json_format.h"
#include "rates/rate_columns.h"

namespace kursy {

std::string ShownCode(const CurrencyItem& currency) {
    return currency.CharCode.empty() ? currency.Id : currency.CharCode;
}

SeriesPrintout::SeriesPrintout(CurrencySeries loaded, const RegionalSettings& settings)
    : loaded_(std::move(loaded)) {
    const CurrencyItem& currency = loaded_.Currency;
    const Series& rates = loaded_.Rates;
    table_.day = rates.To;
    table_.headline = Ansi("Динамика курса: ") + currency.Name + " (" + ShownCode(currency) +
                      "), " + DateToStr(rates.From, settings) + Ansi(" — ") +
                      DateToStr(rates.To, settings);
    table_.rows.push_back(
        {Ansi(kSeriesDateTitle), Ansi(kNominalColumn.title), Ansi(kValueColumn.title)});
    for (const SeriesRecord& record : rates.Records) {
        table_.rows.push_back(
            {DateToStr(record.Day, settings), record.NominalText, record.ValueText});
    }
}

std::string SeriesPrintout::Json() const {
    using Json = nlohmann::ordered_json;
    const CurrencyItem& currency = loaded_.Currency;
    const Series& rates = loaded_.Rates;
    Json records = Json::array();
    for (const SeriesRecord& record : rates.Records) {
        Json item = Json::object();
        item["date"] = IsoDateText(record.Day);
        item[kNominalColumn.field] = AnsiToUtf8(record.NominalText);
        item[kValueColumn.field] = AnsiToUtf8(record.ValueText);
        item[NumberKey(kNominalColumn)] = record.Nominal;
        item[NumberKey(kValueColumn)] = record.Value;
        item["unit_rate"] = record.UnitRate;
        records.push_back(std::move(item));
    }
    Json out = Json::object();
    out["currency"] = {
        {"id", currency.Id}, {"code", ShownCode(currency)}, {"name", AnsiToUtf8(currency.Name)}};
    out["from"] = IsoDateText(rates.From);
    out["to"] = IsoDateText(rates.To);
    out["records"] = std::move(records);
    return out.dump(2) + "\n";
}

}  // namespace kursy
