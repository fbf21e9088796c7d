#pragma once

#include "platform/core/date_time.h"
#include "platform/vcl/month_calendar.h"

namespace kursy {

// The first day of the bank's daily series, 1 July 1992: the first a load can ask for.
TDateTime FirstRatesDay();

// The last day a load can ask for: the day after now (the same time of day; only the day counts).
TDateTime LastRatesDay(TDateTime now);

// Gives the calendar that range, from FirstRatesDay to LastRatesDay(now), with now selected: the
// window at start-up, and kursy-cli before it reads its DATE.
void SetCalendarRange(TMonthCalendar& calendar, TDateTime now);

}  // namespace kursy
