#pragma once

#include "cli/rates_table.h"
#include "platform/core/ansi_string.h"

namespace kursy {

// Tab-separated: the headline on the first line, then one line per row, LF line ends. Inside a
// cell backslash, tab, CR and LF become \\, \t, \r and \n, so a line is always one row.
AnsiString FormatTsv(const RatesTable& table);

// RFC 4180: the headline alone on the first line, then one line per row; CRLF line ends; a field
// holding a comma, a double quote, CR or LF is quoted, its quotes doubled.
AnsiString FormatCsv(const RatesTable& table);

}  // namespace kursy
