/*
 * Turns the argument list into a CommandLine in one left-to-right pass, then checks which options
 * may go together. ValueOptions maps each option that takes a value to the CommandLine field it
 * fills. --format is looked up in the output-format catalogue at once. When an option takes the
 * next argument, it moves ReadCommandLine's own index past it. The single positional argument is
 * kept in date, and moved to file when --convert is set.
 */
#include "cli/command_line.h"

#include <array>
#include <utility>

#include "cli/catalogue.h"

namespace kursy {
namespace {

// Returns the catalogue row for name. An unknown name throws EUsage listing every known format, so
// a caller never gets null.
const OutputFormatRow* FormatNamed(const std::string& name) {
    if (const OutputFormatRow* format = FindOutputFormat(name)) return format;
    throw EUsage(Tr("unknown format '%1' (%2)", {name, OutputFormatNames(", ")}));
}

// The options that take a value: --format, --currency, --from and --to.
class ValueOptions {
  public:
    // The --format entry has no target. Take treats a null target as the format, which needs a
    // lookup rather than a plain copy.
    explicit ValueOptions(CommandLine& line)
        : options_{{{"--format", nullptr},
                    {"--currency", &line.currency},
                    {"--from", &line.from},
                    {"--to", &line.to},
                    {"--date-column", &line.dateColumn},
                    {"--currency-column", &line.currencyColumn},
                    {"--amount-column", &line.amountColumn}}},
          line_(line) {}

    // Takes arg (and the value after it, at args[i + 1]) when it is one of them.
    bool Take(const std::vector<std::string>& args, std::size_t& i) {
        const std::string& arg = args[i];
        // Both spellings match: "--to X" takes args[i + 1] and moves i past it, while "--to=X"
        // takes the text after the '=', so "--to=" gives an empty value.
        for (const auto& [name, target] : options_) {
            std::string value;
            if (arg == name) {
                // A spelled-out option as the last argument has no value to take.
                if (i + 1 == args.size()) throw EUsage(Tr("%1 needs a value", {name}));
                value = args[++i];
            } else if (arg.starts_with(std::string(name) + "=")) {
                value = arg.substr(std::string_view(name).size() + 1);
            } else {
                continue;
            }
            if (target == nullptr) {
                line_.format = FormatNamed(value);
                line_.formatGiven = true;
            } else {
                *target = std::move(value);
            }
            return true;
        }
        return false;
    }

  private:
    std::array<std::pair<const char*, std::optional<std::string>*>, 7> options_;
    CommandLine& line_;
};

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    ValueOptions values(line);
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is not an option, so it can stand as FILE; after "--" every argument is
        // positional.
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (isOption && arg == "--") {
            optionsEnded = true;
        } else if (isOption && (arg == "--help" || arg == "-h")) {
            // Help and version return at once, so the arguments after them are never checked.
            line.action = CommandLine::Action::Help;
            return line;
        } else if (isOption && arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (isOption && arg == "--convert") {
            line.convert = true;
        } else if (isOption && values.Take(args, i)) {
            continue;
        } else if (isOption) {
            throw EUsage(Tr("unknown option '%1'", {arg}));
        } else if (line.date) {
            throw EUsage(Tr(line.convert ? "one FILE at most ('%1', then '%2')"
                                         : "one DATE at most ('%1', then '%2')",
                            {*line.date, arg}));
        } else {
            line.date = arg;
        }
    }
    if (line.convert) {
        if (line.currency || line.from || line.to) {
            throw EUsage(Tr("--convert takes no --currency, --from or --to"));
        }
        // The positional argument was read into date; with --convert it names the input file
        // instead.
        line.file = std::move(line.date);
        line.date.reset();
        return line;
    }
    if (line.dateColumn || line.currencyColumn || line.amountColumn) {
        throw EUsage(Tr("--date-column, --currency-column and --amount-column need --convert"));
    }
    // A currency series is bounded by --from and --to, so a positional DATE with --currency is
    // refused.
    if (line.currency && line.date) {
        throw EUsage(Tr("a series takes --from and --to, not DATE ('%1')", {*line.date}));
    }
    if (!line.currency && (line.from || line.to)) {
        throw EUsage(Tr("--from and --to need --currency"));
    }
    return line;
}

}  // namespace kursy
