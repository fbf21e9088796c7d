#pragma once

#include <functional>
#include <string>

#include <QLocale>

#include "platform/core/date_time.h"
#include "platform/core/regional_settings.h"
#include "rates/daily_rates_request.h"

namespace kursy {

// What the window takes from the machine it runs on; tests give their own.
struct FormEnvironment {
    // The user's short date format, read once at start.
    RegionalSettings Settings = RegionalSettings::Russian();
    // The same region for the calendar's month and day names.
    QLocale Region{QLocale::Russian, QLocale::Russia};
    // The current local date and time.
    std::function<TDateTime()> Now = &kursy::Now;
    // The folder where proxy.ini is looked for, with its trailing separator.
    std::string ExeDir;
    std::string RatesHost = kRatesHost;
};

}  // namespace kursy
