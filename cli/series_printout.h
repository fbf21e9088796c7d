#pragma once

#include <string>

#include "cli/printout.h"
#include "platform/core/regional_settings.h"
#include "rates/series_load_command.h"

namespace kursy {

// A currency's series: as text, the line "Динамика курса: <Name> (<CODE>), <from> — <to>" (days
// in the user's short date format), the header (Дата, Единиц, Курс) and a row per record with the
// day and the bank's Nominal and Value; as JSON, {"currency": {"id", "code", "name"}, "from",
// "to", "records": [{"date", "Nominal", "Value", "nominal", "value", "unit_rate"}]}.
class SeriesPrintout final : public Printout {
  public:
    // The settings must outlive the printout.
    SeriesPrintout(CurrencySeries loaded, const RegionalSettings& settings)
        : loaded_(std::move(loaded)), settings_(settings) {}
    AnsiString Headline() const override;
    std::size_t RowCount() const override { return loaded_.Rates.Records.size() + 1; }
    void Row(std::size_t i, std::vector<AnsiString>& cells) const override;
    void Json(TextSink& out) const override;

  private:
    CurrencySeries loaded_;
    const RegionalSettings& settings_;
};

// The code a currency is shown with: its letter code, or its ID when the list gives none.
std::string ShownCode(const CurrencyItem& currency);

}  // namespace kursy
