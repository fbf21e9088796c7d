// kursy-cli: the same rates load as the window, for terminals and scripts.
#include <locale.h>

#include <cstring>
#include <iostream>
#include <string>

#include "console_services.h"
#include "date_argument.h"
#include "exceptions.h"
#include "month_calendar.h"
#include "proxy_settings.h"
#include "rates_load_command.h"
#include "terminal_text.h"

namespace {

constexpr const char* kUsage =
    "Usage: kursy-cli [DATE]\n"
    "Prints the official exchange rates set by the Central Bank of Russia for DATE (default:\n"
    "today). DATE is in your short date format (dd.MM.yyyy in the C locale) or YYYY-MM-DD.\n"
    "\n"
    "The request goes through the HTTP proxy named in proxy.ini beside this executable\n"
    "([Proxy] IP=... Port=...), or directly to the bank when there is none.\n"
    "\n"
    "On success: the headline on the first line, then the header row and one row per\n"
    "currency, five cells separated by tabs; exit status 0.\n"
    "On failure: nothing on standard output, the message on standard error; exit status 1.\n"
    "A DATE that does not read: exit status 2. No file is written.\n";

enum ExitCode { kOk = 0, kLoadFailed = 1, kUsageError = 2 };

}  // namespace

int main(int argc, char** argv) {
    using namespace kursy;
    setlocale(LC_ALL, "");
    const TerminalText terminal;

    if (argc > 2) {
        std::cerr << kUsage;
        return kUsageError;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return kOk;
    }

    const RegionalSettings settings = RegionalSettings::FromLocale();
    TDateTime day = Now();
    if (argc == 2) {
        try {
            day = ReadDateArgument(argv[1], settings);
        } catch (const EConvertError&) {
            // The argument is in the terminal's character set already: print it as given.
            std::cerr << "kursy-cli: '" << argv[1] << "' is not a valid date\n" << kUsage;
            return kUsageError;
        }
    }

    TStringGrid grid;
    TStaticText headline;
    TMonthCalendar calendar(settings);
    calendar.SetDate(day);
    TNMHTTP http;
    TXMLDocument document;
    ConsoleServices services;

    ReadProxySettings(http, ExecutableDir(), services);
    for (const AnsiString& message : services.TakeMessages())
        std::cerr << terminal(message) << "\n";

    RatesLoadTargets targets{grid, headline, calendar, http, document, services, settings};
    LoadRates(targets);

    auto messages = services.TakeMessages();
    if (!messages.empty()) {
        for (const AnsiString& message : messages) std::cerr << terminal(message) << "\n";
        return kLoadFailed;
    }

    AnsiString out = headline.Caption() + "\n";
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (col > 0) out += '\t';
            out += grid.Cell(col, row);
        }
        out += '\n';
    }
    std::cout << terminal(out) << std::flush;
    return std::cout ? kOk : kLoadFailed;
}
