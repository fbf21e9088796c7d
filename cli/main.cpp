// kursy-cli: the same rates load as the window, for terminals and scripts.
#include <locale.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/calendar_range.h"
#include "cli/catalogue.h"
#include "cli/command_line.h"
#include "cli/console_services.h"
#include "cli/date_argument.h"
#include "cli/output_formats.h"
#include "cli/series_printout.h"
#include "cli/series_range.h"
#include "cli/standard_output.h"
#include "cli/terminal_text.h"
#include "platform/core/exceptions.h"
#include "platform/core/locale_text.h"
#include "platform/vcl/month_calendar.h"
#include "rates/calendar_range.h"
#include "rates/daily_rates_document.h"
#include "rates/proxy_settings.h"
#include "rates/rates_load_command.h"
#include "rates/series_load_command.h"

namespace {

using namespace kursy;

// %1 stands for the format names, tsv|csv|json.
constexpr const char* kUsageLines =
    "Usage: kursy-cli [--format %1] [DATE]\n"
    "       kursy-cli --currency CODE [--from DATE] [--to DATE] [--format %1]\n";

// The help in parts, so that a translator sees whole paragraphs; the formats' lines come from
// their table.
constexpr const char* kHelpAbout =
    R"(Prints the official exchange rates set by the Central Bank of Russia for DATE
(default: today), or with --currency the rates it set for one currency over a
range of days. DATE is in your short date format (dd.MM.yyyy in the C locale)
or YYYY-MM-DD, from 1992-07-01 to the day after today. Where your format holds
characters windows-1251 lacks (as under ja_JP), every date is read and written
as YYYY-MM-DD.

  --currency CODE
                 a letter code (USD, in any case) from the bank's lists of
                 currencies set daily, then monthly, or the bank's own ID of
                 one (R01235); prints the rates the bank set from --from to
                 --to, one line per day it set one
  --from DATE    the first day (default: the same day a year before --to)
  --to DATE      the last day (default: today)
)";

constexpr const char* kHelpRest = R"(  -h, --help     print this text
  --version      print the program's version

%1The requests go through the HTTP proxy named in proxy.ini beside this
executable ([Proxy] IP=... Port=...), or directly to the bank when there is
none. No file is written.

Exit status:
  0  the rates were printed (a range without rates prints none)
  1  the load failed: nothing on standard output, the message on standard
     error
  2  usage error: an unknown option, a DATE that does not read or lies
     outside the range, or a CODE that no list of the bank names
  3  the output could not be written: the reason on standard error
141  a broken pipe with SIGPIPE at its default: the signal ends the program,
     as with other Unix tools, and the shell reports 128 + 13
)";

std::string UsageLines() {
    return Tr(kUsageLines, {OutputFormatNames("|")});
}

std::string Help() {
    return UsageLines() + Tr(kHelpAbout) + OutputFormatHelp() +
           Tr(kHelpRest, {OutputCharsetHelp()});
}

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

// The printout, as its rows are read: the output is never held whole.
void Print(const OutputFormatRow& format, const Printout& printout, const TerminalText& terminal) {
    try {
        BufferedOutput out(STDOUT_FILENO);
        WriteOut(format, printout, terminal, out);
        out.Flush();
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
    Tell("kursy-cli: " + what + "\n" + UsageLines() + Tr("Try 'kursy-cli --help' for more.\n"));
    return kUsageError;
}

// A currency's series: the range is checked before the bank is asked anything.
int RunSeries(const CommandLine& line, const std::string& code, const RegionalSettings& settings,
              const TerminalText& terminal) {
    SeriesRange range{};
    try {
        range = ReadSeriesRange(line.from, line.to, Now(), settings);
    } catch (const EUsage& e) {
        return UsageError(e.what());
    }

    TNMHTTP http;
    TXMLDocument document;
    ConsoleServices services;
    ReadProxySettings(http, ExecutableDir(), services);
    for (const AnsiString& message : services.TakeMessages()) Tell(terminal(message) + "\n");

    std::optional<CurrencySeries> loaded;
    try {
        loaded = LoadCurrencySeries(http, document, services, code, range.from, range.to);
    } catch (const EUnknownCurrency&) {
        // The code is in the terminal's character set already: shown as given.
        return UsageError(Tr("no list of the bank names the currency '%1'", {code}));
    }
    for (const AnsiString& message : services.TakeMessages()) Tell(terminal(message) + "\n");
    if (!loaded) return kLoadFailed;
    Print(*line.format, SeriesPrintout(*std::move(loaded), settings), terminal);
    return kOk;
}

int Run(const std::vector<std::string>& args, const TerminalText& terminal) {
    CommandLine line;
    try {
        line = ReadCommandLine(args);
    } catch (const EUsage& e) {
        return UsageError(e.what());
    }
    if (line.action == CommandLine::Action::Help) {
        Print(Help());
        return kOk;
    }
    if (line.action == CommandLine::Action::Version) {
        Print(kVersion);
        return kOk;
    }

    const RegionalSettings settings = RegionalSettings::FromLocale();
    if (line.currency) return RunSeries(line, *line.currency, settings, terminal);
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
    Print(*line.format, DailyPrintout(calendar.Date(), RatesListDate(document), headline, grid),
          terminal);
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
