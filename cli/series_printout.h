#pragma once

#include <string>

#include "cli/printout.h"
#include "platform/core/regional_settings.h"
#include "rates/series_load_command.h"

namespace kursy {

// A currency's series: as text, its title and table (SeriesTitle, SeriesTableRow); as JSON,
// {"currency": {"id", "code", "name"}, "from", "to", "records": [{"date", "Nominal", "Value",
// "nominal", "value", "unit_rate"}]}.
class SeriesPrintout final : public Printout {
  public:
    // The settings must outlive the printout.
    SeriesPrintout(CurrencySeries loaded, const RegionalSettings& settings)
        : loaded_(std::move(loaded)), settings_(settings) {}
    AnsiString Headline() const override;
    std::size_t RowCount() const override;
    void Row(std::size_t i, std::vector<AnsiString>& cells) const override;
    void Json(TextSink& out) const override;

  private:
    CurrencySeries loaded_;
    const RegionalSettings& settings_;
};

}  // namespace kursy
