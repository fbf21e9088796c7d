#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/usage_error.h"

namespace kursy {

enum class OutputFormat { Tsv, Csv, Json };

struct CommandLine {
    enum class Action { Load, Help, Version };

    Action action = Action::Load;
    OutputFormat format = OutputFormat::Tsv;
    std::optional<std::string> date;  // as given; none: today
};

// Reads the arguments after the program's name: [--format tsv|csv|json] [DATE], or --help / -h,
// or --version. --help and --version act as soon as they are met, as with GNU programs. Throws
// EUsage.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

}  // namespace kursy
