#pragma once

#include <string>

#include "platform/core/date_time.h"
#include "platform/vcl/month_calendar.h"

namespace kursy {

// Gives the calendar the window's range, 1 July 1992 to the day after now, with now selected.
void SetCalendarRange(TMonthCalendar& calendar, TDateTime now);

// Selects day on the calendar. Throws EUsage naming the range when the calendar refuses the day;
// asGiven is the argument that named it.
void SelectDay(TMonthCalendar& calendar, TDateTime day, const std::string& asGiven);

}  // namespace kursy
