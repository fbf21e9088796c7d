#include "rates/calendar_range.h"

namespace kursy {

TDateTime FirstRatesDay() {
    // A day in numbers, in every region: read in a month-first or year-first format,
    // "01.07.1992" would name another day or none.
    return EncodeDate(1992, 7, 1);
}

TDateTime LastRatesDay(TDateTime now) {
    return TDateTime{now.Value + 1};
}

void SetCalendarRange(TMonthCalendar& calendar, TDateTime now) {
    // The upper bound first, so that today is selectable when it is set.
    calendar.SetMaxDate(LastRatesDay(now));
    calendar.SetDate(now);
    calendar.SetMinDate(FirstRatesDay());
}

}  // namespace kursy
