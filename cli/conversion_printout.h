#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/payment_columns.h"
#include "cli/payments_table.h"
#include "cli/printout.h"
#include "platform/core/regional_settings.h"
#include "rates/amount.h"
#include "rates/payment_rates.h"

namespace kursy {

inline constexpr std::size_t kMaxPaddedWidth = 1000;

// Why a row is not converted, or how it is.
enum class RowStatus : std::uint8_t {
    Converted,
    Blank,  // every cell empty: passed on as it is, and not counted
    DateUnread,
    NoCode,
    UnknownCode,
    OutsideRange,
    NoRecord,
    NotQuoted,
    AmountUnread,
    TooLarge,
};

// The notes of the fifth added cell, in UTF-8 and the user's language; %1 stands for the code.
struct ConversionNotes {
    std::string dateUnread;
    std::string noCode;
    std::string unknownCode;
    std::string outsideRange;
    std::string noRecord;
    std::string notQuoted;
    std::array<std::string, 7> amount;  // by AmountFault
    std::string tooLarge;
    std::string oldRubles;  // a converted row whose rate was set before 1 January 1998
};

// Each row's date, code and amount as read from its cells.
struct PaymentRow {
    DayNumber day = 0;
    std::uint32_t code = 0;  // in PaymentCells::codes
    Decimal amount;
    RowStatus status = RowStatus::Converted;  // a fault of a cell, else Converted until rated
    AmountFault amountFault = AmountFault::Empty;
    bool hasDay = false;  // which of the three cells read
    bool hasCode = false;
    bool hasAmount = false;
};

struct PaymentCells {
    std::vector<PaymentRow> rows;  // one per row of the table after the header
    std::vector<std::string> codes;
    // The days paid in each code, as the rule of the day takes them.
    PaymentDays Days() const;
};

// Reads the date, currency and amount cells of every row.
PaymentCells ReadPaymentCells(const PaymentsTable& table, const PaymentColumns& columns,
                              const RegionalSettings& settings);

// The table given back: every row in input order, its own cells untouched, and five cells added
// ("Курс на", "Единиц", "Курс", "Сумма, руб.", "Примечание"), a row shorter than the header row
// first filled with empty cells up to its width (for a header of at most kMaxPaddedWidth cells,
// so that the output stays near the input's size). Rows come in UTF-8; tsv and csv have no
// headline line, csv the table's own delimiter (',' for a tab-delimited one).
class ConversionPrintout final : public Printout {
  public:
    // Everything handed over must outlive the printout.
    ConversionPrintout(const PaymentsTable& table, PaymentCells cells, const PaymentRates& rates,
                       const RegionalSettings& settings, ConversionNotes notes);
    AnsiString Headline() const override { return {}; }
    bool HasHeadline() const override { return false; }
    char CsvDelimiter() const override;
    std::size_t RowCount() const override { return table_.RowCount(); }
    void Row(std::size_t i, std::vector<AnsiString>& cells) const override;
    // A row may hold millions of cells (64 MiB of delimiters): they are handed out one by one.
    void VisitRow(std::size_t i, std::vector<AnsiString>& scratch,
                  const std::function<void(std::string_view)>& take) const override;
    // {"rows": [{"line", "cells", "date", "currency", "amount", "rate_date", "Nominal", "Value",
    // "rub", "rub_exact", "note"}]}
    void Json(TextSink& out) const override;

    // Rows that are payments (not blank), and those of them not converted.
    std::size_t Payments() const { return payments_; }
    std::size_t NotConverted() const { return notConverted_; }

  private:
    struct Outcome {
        const SeriesRecord* record = nullptr;  // null for the ruble
        Decimal rub;
    };
    // The added cells of a data row (from 1): rate day, units, rate, rubles, note.
    std::array<std::string, 5> Added(std::size_t row) const;
    std::string Note(std::size_t row) const;

    const PaymentsTable& table_;
    PaymentCells cells_;
    const PaymentRates& rates_;
    const RegionalSettings& settings_;
    ConversionNotes notes_;
    std::vector<Outcome> outcomes_;
    std::size_t width_ = 0;  // shorter rows get empty cells up to this many
    std::size_t payments_ = 0;
    std::size_t notConverted_ = 0;
};

}  // namespace kursy
