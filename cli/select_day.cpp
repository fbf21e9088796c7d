#include "cli/select_day.h"

#include "cli/catalogue.h"
#include "cli/usage_error.h"
#include "rates/day_text.h"

namespace kursy {

void SelectDay(TMonthCalendar& calendar, TDateTime day, const std::string& asGiven) {
    try {
        calendar.SetDate(day);
    } catch (const EDateTimeError&) {
        // ISO dates here: a short date format with a two-digit year would hide the fault.
        const std::string read = IsoDayText(day);
        const std::string first = IsoDayText(calendar.MinDate());
        const std::string last = IsoDayText(calendar.MaxDate());
        if (read == asGiven) {
            throw EUsage(Tr("'%1' is outside the range %2 to %3", {asGiven, first, last}));
        }
        throw EUsage(
            Tr("'%1' reads as %2, outside the range %3 to %4", {asGiven, read, first, last}));
    }
}

}  // namespace kursy
