#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/output_formats.h"
#include "cli/usage_error.h"

namespace kursy {

struct CommandLine {
    enum class Action { Load, Help, Version };

    Action action = Action::Load;
    const OutputFormatRow* format = &OutputFormats().front();
    std::optional<std::string> date;      // as given; none: today
    std::optional<std::string> currency;  // --currency: a series instead of a day's rates
    std::optional<std::string> from;      // --from, --to: as given
    std::optional<std::string> to;
    bool formatGiven = false;         // --format: else a table comes back in its own shape
    bool convert = false;             // --convert: a table of payments instead of a day's rates
    std::optional<std::string> file;  // --convert's FILE, as given; none or "-": standard input
    std::optional<std::string> dateColumn;  // --date-column etc.: as given
    std::optional<std::string> currencyColumn;
    std::optional<std::string> amountColumn;
};

// Reads the arguments after the program's name: [--format NAME] [DATE], or --currency CODE
// [--from DATE] [--to DATE] [--format NAME], or --convert [FILE] [--format NAME]
// [--date-column COL] [--currency-column COL] [--amount-column COL], or --help / -h, or
// --version; an option's value may
// follow it or an '='. --help and --version act as soon as they are met, as with GNU programs.
// Throws EUsage.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

}  // namespace kursy
