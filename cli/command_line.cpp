#include "cli/command_line.h"

#include "cli/catalogue.h"

namespace kursy {
namespace {

OutputFormat FormatNamed(const std::string& name) {
    if (name == "tsv") return OutputFormat::Tsv;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "json") return OutputFormat::Json;
    throw EUsage(Tr("unknown format '%1' (tsv, csv or json)", {name}));
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (isOption && arg == "--") {
            optionsEnded = true;
        } else if (isOption && (arg == "--help" || arg == "-h")) {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (isOption && arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (isOption && arg == "--format") {
            if (i + 1 == args.size()) throw EUsage(Tr("--format needs a value (tsv, csv or json)"));
            line.format = FormatNamed(args[++i]);
        } else if (isOption && arg.starts_with("--format=")) {
            line.format = FormatNamed(arg.substr(std::string("--format=").size()));
        } else if (isOption) {
            throw EUsage(Tr("unknown option '%1'", {arg}));
        } else if (line.date) {
            throw EUsage(Tr("one DATE at most ('%1', then '%2')", {*line.date, arg}));
        } else {
            line.date = arg;
        }
    }
    return line;
}

}  // namespace kursy
