// kursy-cli: the same rates load as the window, for terminals and scripts.
#include <locale.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/catalogue.h"
#include "cli/command_line.h"
#include "cli/console_services.h"
#include "cli/conversion_printout.h"
#include "cli/daily_printout.h"
#include "cli/date_argument.h"
#include "cli/output_formats.h"
#include "cli/payment_columns.h"
#include "cli/payments_table.h"
#include "cli/select_day.h"
#include "cli/series_printout.h"
#include "cli/series_range.h"
#include "cli/standard_output.h"
#include "cli/terminal_text.h"
#include "platform/core/exceptions.h"
#include "platform/core/locale_text.h"
#include "platform/vcl/month_calendar.h"
#include "rates/calendar_range.h"
#include "rates/daily_rates_document.h"
#include "rates/payment_rates.h"
#include "rates/proxy_settings.h"
#include "rates/rates_load_command.h"
#include "rates/series_load_command.h"

namespace {

using namespace kursy;

// %1 stands for the format names, tsv|csv|json.
constexpr const char* kUsageLines =
    "Usage: kursy-cli [--format %1] [DATE]\n"
    "       kursy-cli --currency CODE [--from DATE] [--to DATE] [--format %1]\n"
    "       kursy-cli --convert [FILE] [--format %1] [--date-column COL]\n"
    "                 [--currency-column COL] [--amount-column COL]\n";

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

// --convert's paragraph: the rule of the day, the amount rule, the table, the requests.
constexpr const char* kHelpConvert = R"(  --convert [FILE]
                 reads a table of payments (FILE, or standard input when
                 none or -) and gives every row back, in order, its own cells
                 untouched and five added: "Курс на" (the day of the bank's
                 record used), "Единиц", "Курс", "Сумма, руб." (amount × Курс
                 ÷ Единиц, exact, rounded half away from zero to kopecks) and
                 "Примечание" (why a row was not converted, or that the
                 rubles are those of a day before 1998). The rate of day D is
                 the bank's last record on or before D; after a currency's
                 last record it holds only while the bank's daily list for D
                 names the currency (one set monthly: for 31 days); there is
                 none before 1992-07-01 or after tomorrow; RUB and RUR
                 convert at 1.
                 The table: a header row; cells separated by tabs, ';' or ','
                 (as the header row is); RFC 4180 quotes; UTF-8, or
                 windows-1251 when it is not UTF-8; at most 64 MiB, 1000000
                 rows and 64 KiB a cell. Dates YYYY-MM-DD, DD.MM.YYYY or as
                 DATE reads them, a time of day after them ignored. Amounts:
                 a sign, digits, one decimal separator; where both '.' and
                 ',' appear the last is the decimal one, and one that appears
                 more than once groups digits, as spaces and apostrophes do.
                 Currencies as --currency takes them.
                 It comes back in its own shape (tsv for a tab-separated
                 table, else csv with its delimiter) unless --format says
                 otherwise; json gives {"rows": [{"line", "cells", "date",
                 "currency", "amount", "rate_date", "Nominal", "Value",
                 "rub", "rub_exact", "note"}]}, the amounts as text with a
                 decimal comma. Requests: at most the two currency lists, a
                 series per currency (a second where the first holds no
                 record on or before its earliest day) and a daily list per
                 distinct day after a currency's last record, each under the
                 bounds of every request (20 exchanges, 120 s, 64 MiB).
  --date-column COL, --currency-column COL, --amount-column COL
                 the column by its header name (any case) or number from 1;
                 by default the header date or дата, currency, валюта or
                 код, and amount or сумма
)";

// Help fills %1 with OutputCharsetHelp's sentence. That sentence ends in a line break, so the
// proxy paragraph starts on a line of its own.
constexpr const char* kHelpRest = R"(  -h, --help     print this text
  --version      print the program's version

%1The requests go through the HTTP proxy named in proxy.ini beside this
executable ([Proxy] IP=... Port=...), or directly to the bank when there is
none. No file is written.

A load makes at most 20 exchanges with the bank in all: redirects and repeats,
and with --currency the lists and the series, share them. Each exchange ends
after 30 s of silence or 120 s in all, and an answer whose header or body
passes 64 MiB fails the load.

Exit status:
  0  the rates were printed (a range without rates prints none); with
     --convert, every row was converted
  1  the load failed: nothing on standard output, the message on standard
     error
  2  usage error: an unknown option, a DATE that does not read or lies
     outside the range, a CODE that no list of the bank names, or a table
     that cannot be read, passes a bound or lacks a column
  3  the output could not be written: the reason on standard error
  4  --convert: some rows were not converted; every row is still printed,
     and standard error says how many
141  a broken pipe with SIGPIPE at its default: the signal ends the program,
     as with other Unix tools, and the shell reports 128 + 13
)";

// The format names are joined by '|', so a row added to the format table shows up here with no
// other change. This text follows every usage error and opens --help.
std::string UsageLines() {
    return Tr(kUsageLines, {OutputFormatNames("|")});
}

// The parts are joined in this order: usage, about, convert, the lines of each format, then the
// rest. Each part is translated on its own.
std::string Help() {
    return UsageLines() + Tr(kHelpAbout) + Tr(kHelpConvert) + OutputFormatHelp() +
           Tr(kHelpRest, {OutputCharsetHelp()});
}

// KURSY_VERSION is joined to the neighbouring literals as adjacent string literals, so the version
// line is fixed before the program runs.
constexpr const char* kVersion = "kursy-cli " KURSY_VERSION "\n";

// These are the exit statuses the help lists. Status 141 comes from the signal, not from this
// enum.
enum ExitCode { kOk = 0, kLoadFailed = 1, kUsageError = 2, kOutputFailed = 3, kNotConverted = 4 };

// The one message of a failed load, in every locale.
constexpr const char* kLoadFailure = "Курсы валют не загружены!";

// Standard output failed; the code holds the system's reason.
class EOutputNotWritten : public std::system_error {
  public:
    using std::system_error::system_error;
};

// A failure of WriteAll surfaces as EOutputNotWritten, which main catches to exit with status 3.
void Print(std::string_view text) {
    try {
        WriteAll(STDOUT_FILENO, text);
    } catch (const std::system_error& e) {
        throw EOutputNotWritten(e.code());
    }
}

// The printout, as its rows are read: the output is never held whole.
void Print(const OutputFormatRow& format, const Printout& printout, const TerminalText& terminal) {
    // BufferedOutput gathers rows and Flush writes what is left. A system_error from any write or
    // from the flush becomes EOutputNotWritten.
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

// What a run asks the bank with: a client under proxy.ini's settings, a document, and the
// services whose messages go to standard error.
struct BankSession {
    // Proxy settings are read from the executable's directory before any request is made. Any
    // messages that reading leaves in services go to standard error at once.
    explicit BankSession(const TerminalText& text) : terminal(text) {
        ReadProxySettings(http, ExecutableDir(), services);
        TellMessages();
    }
    void TellMessages() {
        // Each message is converted with terminal and ended with a line break.
        for (const AnsiString& message : services.TakeMessages()) Tell(terminal(message) + "\n");
    }

    // This is a reference, so the TerminalText must outlive the session, as main's does.
    const TerminalText& terminal;
    TNMHTTP http;
    TXMLDocument document;
    ConsoleServices services;
};

int UsageError(const std::string& what) {
    // The reason, then the usage lines, then a pointer to --help all go to standard error. The
    // result is always status 2.
    Tell("kursy-cli: " + what + "\n" + UsageLines() + Tr("Try 'kursy-cli --help' for more.\n"));
    return kUsageError;
}

// A currency's series: the range is checked before the bank is asked anything.
int RunSeries(const CommandLine& line, const std::string& code, const RegionalSettings& settings,
              const TerminalText& terminal) {
    // The range is read before BankSession is built. A bad --from or --to therefore exits with
    // status 2 without contacting the bank.
    SeriesRange range{};
    try {
        range = ReadSeriesRange(line.from, line.to, Now(), settings);
    } catch (const EUsage& e) {
        return UsageError(e.what());
    }

    BankSession bank(terminal);

    std::optional<CurrencySeries> loaded;
    try {
        // An unknown code is a usage error, not a failed load. An empty result stands for the
        // failed load.
        loaded =
            LoadCurrencySeries(bank.http, bank.document, bank.services, code, range.from, range.to);
    } catch (const EUnknownCurrency&) {
        // The code is in the terminal's character set already: shown as given.
        return UsageError(Tr("no list of the bank names the currency '%1'", {code}));
    }
    // Messages are told whether or not the load succeeded, and before the exit status is chosen.
    bank.TellMessages();
    if (!loaded) return kLoadFailed;
    // The series is moved into the printout and streamed. A write failure escapes as
    // EOutputNotWritten.
    Print(*line.format, SeriesPrintout(*std::move(loaded), settings), terminal);
    return kOk;
}

// A note of the catalogue, in UTF-8 as the table's cells are.
std::string NoteText(const char* english, const TerminalText& terminal) {
    // Tr gives text in the terminal's codeset. For any codeset other than UTF-8, it is turned into
    // the code page and then into UTF-8, so that it matches the table's cells.
    const std::string text = Tr(english);
    return terminal.Codeset() == "UTF-8" ? text
                                         : AnsiToUtf8(LocaleTextToAnsi(text, terminal.Codeset()));
}

ConversionNotes Notes(const TerminalText& terminal) {
    ConversionNotes notes;
    // The %1 left in some of these notes is not filled here.
    notes.dateUnread = NoteText("the date does not read", terminal);
    notes.noCode = NoteText("no currency code", terminal);
    notes.unknownCode = NoteText("no list of the bank names the currency '%1'", terminal);
    notes.outsideRange = NoteText("no rate before 1 July 1992 or after tomorrow", terminal);
    notes.noRecord = NoteText("the bank set no rate of %1 on or before this day", terminal);
    notes.notQuoted = NoteText("the bank no longer quoted %1 on this day", terminal);
    // The seven amount notes follow AmountFault's order. tooLarge is read back from this array at
    // AmountFault::TooLarge's index, so this list must stay in step with the enum.
    notes.amount = {
        NoteText("no amount", terminal),
        NoteText("the amount is not a number", terminal),
        NoteText("the amount's sign is out of place", terminal),
        NoteText("the amount's separators fit no reading", terminal),
        NoteText("the amount has more than 18 significant digits", terminal),
        NoteText("the amount in rubles is too large", terminal),
        NoteText("no rate", terminal),
    };
    notes.tooLarge = notes.amount[static_cast<std::size_t>(AmountFault::TooLarge)];
    notes.oldRubles =
        NoteText("in the rubles of that day, before the 1998 redenomination (1000 : 1)", terminal);
    return notes;
}

// A table of payments: read whole and checked before the bank is asked anything.
int RunConvert(const CommandLine& line, const RegionalSettings& settings,
               const TerminalText& terminal) {
    // The whole table is read and its columns resolved before the bank is asked. An unreadable
    // table, a passed bound or a missing column exits with status 2 and makes no request.
    PaymentsTable table;
    PaymentColumns columns;
    try {
        // With no FILE, "-" is passed, which the help names as standard input.
        table = ReadPaymentsTable(ReadTableBytes(line.file.value_or("-")));
        columns = ResolvePaymentColumns(
            table, {line.dateColumn, line.currencyColumn, line.amountColumn}, terminal);
    } catch (const EUsage& e) {
        return UsageError(e.what());
    }
    // Cells are read under the regional settings. The distinct days gathered from them decide
    // which requests the rates load makes.
    PaymentCells cells = ReadPaymentCells(table, columns, settings);
    const PaymentDays days = cells.Days();

    BankSession bank(terminal);

    std::optional<PaymentRates> rates;
    try {
        // An exception of any type from the load becomes the one fixed message and status 1. The
        // session's messages are not told on this path.
        rates.emplace(bank.http, bank.document, days, Now());
    } catch (...) {
        // The user sees one fixed message, never the cause.
        Tell(terminal(Ansi(kLoadFailure)) + "\n");
        return kLoadFailed;
    }
    // The notes are built here in UTF-8, one per fault, for the printout to attach to unconverted
    // rows.
    const ConversionPrintout printout(table, std::move(cells), *rates, settings, Notes(terminal));
    const OutputFormatRow* format = line.format;
    // Without --format, the output follows the input's shape: a tab-separated table comes back as
    // tsv, and any other delimiter as csv.
    if (!line.formatGiven) format = FindOutputFormat(table.Delimiter() == '\t' ? "tsv" : "csv");
    try {
        BufferedOutput out(STDOUT_FILENO);
        // A Locale format here goes through Utf8TerminalSink rather than WriteOut's TerminalSink,
        // because this printout's cells are UTF-8.
        if (format->charset == Charset::Utf8) {
            format->write(printout, out);
        } else {
            Utf8TerminalSink converted(terminal, out);
            format->write(printout, converted);
        }
        out.Flush();
    } catch (const std::system_error& e) {
        throw EOutputNotWritten(e.code());
    }
    // Every row has been printed by now. If any failed, the count goes to standard error, e.g.
    // "Rows not converted: 3 of 120", and the status is 4.
    if (printout.NotConverted() == 0) return kOk;
    Tell(Tr("Rows not converted: %1 of %2\n",
            {std::to_string(printout.NotConverted()), std::to_string(printout.Payments())}));
    return kNotConverted;
}

int Run(const std::vector<std::string>& args, const TerminalText& terminal) {
    CommandLine line;
    try {
        // Help and version are answered before the regional settings are read and before any
        // request.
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

    // In this order of checks, --convert is taken over --currency, and either of them over a DATE.
    const RegionalSettings settings = RegionalSettings::FromLocale();
    if (line.convert) return RunConvert(line, settings, terminal);
    if (line.currency) return RunSeries(line, *line.currency, settings, terminal);
    // The calendar's range is set from the current time before any day is selected in it.
    TMonthCalendar calendar(settings);
    SetCalendarRange(calendar, Now());
    if (line.date) {
        try {
            // Read in the code page, as the settings' separator is.
            const AnsiString date = LocaleTextToAnsi(*line.date, terminal.Codeset());
            // The reading is passed together with the argument as the user typed it.
            SelectDay(calendar, ReadDateArgument(date, settings), *line.date);
        } catch (const EConvertError&) {
            // The argument is in the terminal's character set already: shown as given.
            return UsageError(Tr("'%1' is not a valid date", {*line.date}));
        } catch (const EUsage& e) {
            return UsageError(e.what());
        }
    }

    // LoadRates fills the grid and the headline. DailyPrintout then reads them, with the
    // calendar's date and the list date the document holds.
    TStringGrid grid;
    TStaticText headline;
    BankSession bank(terminal);

    RatesLoadTargets targets{grid,          headline,      calendar, bank.http,
                             bank.document, bank.services, settings};
    // false means nothing is printed. The status is 1, after the session's messages are told.
    const bool shown = LoadRates(targets);
    bank.TellMessages();
    if (!shown) return kLoadFailed;
    Print(*line.format,
          DailyPrintout(calendar.Date(), RatesListDate(bank.document), headline, grid), terminal);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardDescriptors();
    // The empty name takes the locale from the environment. TerminalText and the catalogue are set
    // up after this call, so they see its codeset.
    setlocale(LC_ALL, "");
    const TerminalText terminal;
    OpenCatalogue(ExecutableDir(), terminal.Codeset());
    try {
        // argv[0] is left out of the arguments. An EOutputNotWritten from any Print is caught here
        // and told with the system's reason, and the exit status is 3.
        return Run(std::vector<std::string>(argv + 1, argv + argc), terminal);
    } catch (const EOutputNotWritten& e) {
        Tell("kursy-cli: " +
             TrWithSystemReason("the output could not be written: %1", e.code().value()) + "\n");
        return kOutputFailed;
    }
}
