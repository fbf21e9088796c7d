#pragma once

#include <string>

#include "cli/rates_table.h"

namespace kursy {

// What one run prints, ready for any output format: text cells for the text formats, one JSON
// object for json.
class Printout {
  public:
    virtual ~Printout() = default;
    // The headline and the rows, the header row first, in windows-1251.
    virtual const RatesTable& Table() const = 0;
    // One JSON object in UTF-8, then a line end.
    virtual std::string Json() const = 0;
};

// The day's rates.
class DailyPrintout final : public Printout {
  public:
    explicit DailyPrintout(RatesTable table) : table_(std::move(table)) {}
    const RatesTable& Table() const override { return table_; }
    std::string Json() const override;

  private:
    RatesTable table_;
};

}  // namespace kursy
