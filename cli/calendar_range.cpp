#include "cli/calendar_range.h"

#include "cli/catalogue.h"
#include "cli/date_argument.h"
#include "cli/usage_error.h"

namespace kursy {

void SelectDay(TMonthCalendar& calendar, TDateTime day, const std::string& asGiven) {
    try {
        calendar.SetDate(day);
    } catch (const EDateTimeError&) {
        // ISO dates here: a short date format with a two-digit year would hide the fault.
        const std::string read = IsoDateText(day);
        const std::string first = IsoDateText(calendar.MinDate());
        const std::string last = IsoDateText(calendar.MaxDate());
        if (read == asGiven) {
            throw EUsage(Tr("'%1' is outside the range %2 to %3", {asGiven, first, last}));
        }
        throw EUsage(
            Tr("'%1' reads as %2, outside the range %3 to %4", {asGiven, read, first, last}));
    }
}

}  // namespace kursy
