#pragma once

#include <string>

#include "platform/core/date_time.h"
#include "platform/vcl/month_calendar.h"

namespace kursy {

// Selects day on a calendar given its range by SetCalendarRange (rates/calendar_range.h). Throws
// EUsage naming the range when the calendar refuses the day; asGiven is the argument that named it.
void SelectDay(TMonthCalendar& calendar, TDateTime day, const std::string& asGiven);

}  // namespace kursy
