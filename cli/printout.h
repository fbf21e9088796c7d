#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/text_sink.h"
#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/vcl/static_text.h"
#include "platform/vcl/string_grid.h"

namespace kursy {

// What one run prints, read a row at a time as a format writes it, so that the output is bound
// by what it prints and no copy of the rows is made.
class Printout {
  public:
    virtual ~Printout() = default;
    // The line above the rows, in windows-1251.
    virtual AnsiString Headline() const = 0;
    // The rows of the text formats, the header row first.
    virtual std::size_t RowCount() const = 0;
    // Row i's cells in windows-1251, into cells, whose strings keep their room from row to row.
    virtual void Row(std::size_t i, std::vector<AnsiString>& cells) const = 0;
    // One JSON object in UTF-8, then a line end.
    virtual void Json(TextSink& out) const = 0;
    // Row i's cells in order, each handed to take: through Row into scratch, which keeps its room
    // from row to row, unless a printout whose rows may be too wide to hold as strings hands
    // them out itself.
    virtual void VisitRow(std::size_t i, std::vector<AnsiString>& scratch,
                          const std::function<void(std::string_view)>& take) const {
        Row(i, scratch);
        for (const AnsiString& cell : scratch) take(cell);
    }
    // Whether tsv and csv put the headline on a line of its own before the rows.
    virtual bool HasHeadline() const { return true; }
    // What separates csv's cells.
    virtual char CsvDelimiter() const { return ','; }
};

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
