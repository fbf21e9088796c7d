#include "calendar_range.h"

#include "date_argument.h"
#include "usage_error.h"

namespace kursy {

void SetCalendarRange(TMonthCalendar& calendar, TDateTime now) {
    // The window's order: the upper bound first, so that today is selectable when it is set.
    calendar.SetMaxDate(TDateTime{now.Value + 1});
    calendar.SetDate(now);
    calendar.SetMinDate(EncodeDate(1992, 7, 1));
}

void SelectDay(TMonthCalendar& calendar, TDateTime day, const std::string& asGiven) {
    try {
        calendar.SetDate(day);
    } catch (const EDateTimeError&) {
        // ISO dates here: a short date format with a two-digit year would hide the fault.
        const std::string read = IsoDateText(day);
        const std::string what = read == asGiven ? "' is" : "' reads as " + read + ",";
        throw EUsage("'" + asGiven + what + " outside the range " +
                     IsoDateText(calendar.MinDate()) + " to " + IsoDateText(calendar.MaxDate()));
    }
}

}  // namespace kursy
