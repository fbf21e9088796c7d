#pragma once

#include "cli/printout.h"
#include "cli/text_sink.h"

namespace kursy {

// Tab-separated: the headline on the first line (where the printout has one), then one line per
// row, LF line ends. Inside a cell backslash, tab, CR and LF become \\, \t, \r and \n, so a line is
// always one row. In windows-1251, a line at a time.
void WriteTsv(const Printout& printout, TextSink& out);

// RFC 4180: the headline alone on the first line, then one line per row; CRLF line ends; a field
// holding the delimiter (a comma unless the printout says otherwise), a double quote, CR or LF
// is quoted, its quotes doubled. The headline line only where the printout has one. In
// windows-1251, a line at a time.
void WriteCsv(const Printout& printout, TextSink& out);

}  // namespace kursy
