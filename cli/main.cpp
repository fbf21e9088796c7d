// kursy-cli: the same rates load as the window, for terminals and scripts.
#include <locale.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "cli/calendar_range.h"
#include "cli/catalogue.h"
#include "cli/command_line.h"
#include "cli/console_services.h"
#include "cli/date_argument.h"
#include "cli/json_format.h"
#include "cli/rates_table.h"
#include "cli/standard_output.h"
#include "cli/terminal_text.h"
#include "cli/text_formats.h"
#include "platform/core/exceptions.h"
#include "platform/core/locale_text.h"
#include "platform/vcl/month_calendar.h"
#include "rates/daily_rates_document.h"
#include "rates/proxy_settings.h"
#include "rates/rates_load_command.h"

namespace {

using namespace kursy;

constexpr const char* kUsageLine = "Usage: kursy-cli [--format tsv|csv|json] [DATE]\n";

// One text, so that a translator sees the whole page.
constexpr const char* kHelp = R"(Usage: kursy-cli [--format tsv|csv|json] [DATE]
Prints the official exchange rates set by the Central Bank of Russia for DATE
(default: today). DATE is in your short date format (dd.MM.yyyy in the C
locale) or YYYY-MM-DD, from 1992-07-01 to the day after today.

  --format tsv   the default: the headline on the first line, then the header
                 row and one row per currency, five cells separated by tabs;
                 inside a cell a backslash, tab, CR and LF are written as \\,
                 \t, \r and \n
  --format csv   RFC 4180: the headline on the first line, then the header row
                 and the rows; comma-separated, CRLF line ends, double quotes
                 around a cell that needs them
  --format json  one object: "date" (YYYY-MM-DD), "list_date" (the day of the
                 list the bank answered with, YYYY-MM-DD: the last one it set
                 for a day it set none; null when the document does not say),
                 "headline", "columns" (the header row) and "rates"; each rate
                 holds the cells "NumCode", "CharCode", "Nominal", "Name" and
                 "Value" as text and, where Nominal or Value is a plain
                 decimal, "nominal" and "value" as numbers of the same value
  -h, --help     print this text
  --version      print the program's version

tsv and csv are in your locale's character set (UTF-8 in the C locale); json
is always UTF-8. The request goes through the HTTP proxy named in proxy.ini
beside this executable ([Proxy] IP=... Port=...), or directly to the bank when
there is none. No file is written.

Exit status:
  0  the rates were printed
  1  the load failed: nothing on standard output, the message on standard
     error
  2  usage error: an unknown option, or a DATE that does not read or lies
     outside the range
  3  the output could not be written: the reason on standard error
141  a broken pipe with SIGPIPE at its default: the signal ends the program,
     as with other Unix tools, and the shell reports 128 + 13
)";

constexpr const char* kVersion = "kursy-cli " KURSY_VERSION "\n";

enum ExitCode { kOk = 0, kLoadFailed = 1, kUsageError = 2, kOutputFailed = 3 };

// Standard output failed; the code holds the system's reason.
class EOutputNotWritten : public std::system_error {
  public:
    using std::system_error::system_error;
};

void Print(std::string_view text) {
    try {
        WriteAll(STDOUT_FILENO, text);
    } catch (const std::system_error& e) {
        throw EOutputNotWritten(e.code());
    }
}

// Standard error is the last place left to tell anything: a failure to write there cannot be
// reported, and the exit status still tells what happened.
void Tell(std::string_view text) {
    try {
        WriteAll(STDERR_FILENO, text);
    } catch (const std::system_error&) {  // NOLINT(bugprone-empty-catch)
    }
}

int UsageError(const std::string& what) {
    Tell("kursy-cli: " + what + "\n" + Tr(kUsageLine) + Tr("Try 'kursy-cli --help' for more.\n"));
    return kUsageError;
}

std::string Formatted(OutputFormat format, const RatesTable& table, const TerminalText& terminal) {
    switch (format) {
        case OutputFormat::Csv:
            return terminal(FormatCsv(table));
        case OutputFormat::Json:
            return FormatJson(table);
        case OutputFormat::Tsv:
            break;
    }
    return terminal(FormatTsv(table));
}

int Run(const std::vector<std::string>& args, const TerminalText& terminal) {
    CommandLine line;
    try {
        line = ReadCommandLine(args);
    } catch (const EUsage& e) {
        return UsageError(e.what());
    }
    if (line.action == CommandLine::Action::Help) {
        Print(Tr(kHelp));
        return kOk;
    }
    if (line.action == CommandLine::Action::Version) {
        Print(kVersion);
        return kOk;
    }

    const RegionalSettings settings = RegionalSettings::FromLocale();
    TMonthCalendar calendar(settings);
    SetCalendarRange(calendar, Now());
    if (line.date) {
        try {
            // Read in the code page, as the settings' separator is.
            const AnsiString date = LocaleTextToAnsi(*line.date, terminal.Codeset());
            SelectDay(calendar, ReadDateArgument(date, settings), *line.date);
        } catch (const EConvertError&) {
            // The argument is in the terminal's character set already: shown as given.
            return UsageError(Tr("'%1' is not a valid date", {*line.date}));
        } catch (const EUsage& e) {
            return UsageError(e.what());
        }
    }

    TStringGrid grid;
    TStaticText headline;
    TNMHTTP http;
    TXMLDocument document;
    ConsoleServices services;

    ReadProxySettings(http, ExecutableDir(), services);
    for (const AnsiString& message : services.TakeMessages()) Tell(terminal(message) + "\n");

    RatesLoadTargets targets{grid, headline, calendar, http, document, services, settings};
    const bool shown = LoadRates(targets);
    for (const AnsiString& message : services.TakeMessages()) Tell(terminal(message) + "\n");
    if (!shown) return kLoadFailed;
    RatesTable table = TableOf(calendar.Date(), headline, grid);
    table.listDay = RatesListDate(document);
    Print(Formatted(line.format, table, terminal));
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardDescriptors();
    setlocale(LC_ALL, "");
    const TerminalText terminal;
    OpenCatalogue(ExecutableDir(), terminal.Codeset());
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc), terminal);
    } catch (const EOutputNotWritten& e) {
        Tell("kursy-cli: " +
             TrWithSystemReason("the output could not be written: %1", e.code().value()) + "\n");
        return kOutputFailed;
    }
}
