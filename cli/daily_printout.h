#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "cli/printout.h"
#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/vcl/static_text.h"
#include "platform/vcl/string_grid.h"

namespace kursy {

// The day's rates as the load left them: the grid, read as it is written.
class DailyPrintout final : public Printout {
  public:
    // The headline and the grid must outlive the printout.
    // listDay: the day of the list the bank answered with (RatesListDate), none when unsaid.
    DailyPrintout(TDateTime day, std::optional<TDateTime> listDay, const TStaticText& headline,
                  const TStringGrid& grid)
        : day_(day), listDay_(listDay), headline_(headline), grid_(grid) {}
    AnsiString Headline() const override { return headline_.Caption(); }
    std::size_t RowCount() const override;
    void Row(std::size_t i, std::vector<AnsiString>& cells) const override;
    void Json(TextSink& out) const override;

  private:
    TDateTime day_;
    std::optional<TDateTime> listDay_;
    const TStaticText& headline_;
    const TStringGrid& grid_;
};

}  // namespace kursy
