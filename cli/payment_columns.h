#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cli/payments_table.h"
#include "cli/terminal_text.h"
#include "platform/core/ansi_string.h"

namespace kursy {

// Which cells of a row hold the payment's date, currency and amount (from 0).
struct PaymentColumns {
    std::size_t date = 0;
    std::size_t currency = 0;
    std::size_t amount = 0;
};

// What --date-column, --currency-column and --amount-column ask for, as given (the terminal's
// character set): a header name (any case) or a number from 1. None: the header named by its
// usual names.
struct ColumnChoice {
    std::optional<std::string> date;
    std::optional<std::string> currency;
    std::optional<std::string> amount;
};

// The columns of the table's header row: each by its option, else the first from the left
// named date/дата, currency/валюта/код, amount/сумма (any case, blanks around ignored). EUsage
// naming a column not found, in the terminal's character set.
PaymentColumns ResolvePaymentColumns(const PaymentsTable& table, const ColumnChoice& choice,
                                     const TerminalText& terminal);

}  // namespace kursy
