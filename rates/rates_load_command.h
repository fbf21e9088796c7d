#pragma once

#include <string>

#include "platform/core/regional_settings.h"
#include "platform/http/http_client.h"
#include "platform/vcl/month_calendar.h"
#include "platform/vcl/services.h"
#include "platform/vcl/static_text.h"
#include "platform/vcl/string_grid.h"
#include "platform/xml/xml_document.h"
#include "rates/daily_rates_request.h"

namespace kursy {

// The components one load works on, owned by the window (or the CLI).
struct RatesLoadTargets {
    TStringGrid& StringGrid1;
    TStaticText& StaticText1;
    TMonthCalendar& MonthCalendar1;
    TNMHTTP& NMHTTP1;
    TXMLDocument& XMLDocument1;
    IServices& Services;
    const RegionalSettings& Settings;  // the headline's date text; the request never uses it
    std::string RatesHost = kRatesHost;
};

// Loads the rates of the calendar's selected day into the grid and the headline; any failure of
// the request or the document ends in the one message, never in an exception. True when the
// rates were shown, false after the message, or without one when the program ended the request
// (TNMHTTP::Abort: its window closing).
bool LoadRates(RatesLoadTargets& targets);

}  // namespace kursy
