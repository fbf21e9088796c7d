/*
 * Works out where a chart period starts by counting whole calendar months back from its end day,
 * never earlier than the first rates day. PeriodStart maps each period to a month count, and
 * MonthsBefore steps back in std::chrono calendar terms.
 */
#include "rates/series_period.h"

#include <algorithm>
#include <chrono>

#include "rates/calendar_range.h"

namespace kursy {
namespace {

std::chrono::year_month_day CalendarDate(TDateTime value) {
    const DateParts parts = DecodeDate(value);
    return std::chrono::year_month_day{std::chrono::year{parts.Year},
                                       std::chrono::month{static_cast<unsigned>(parts.Month)},
                                       std::chrono::day{static_cast<unsigned>(parts.Day)}};
}

}  // namespace

TDateTime MonthsBefore(TDateTime day, int months) {
    const std::chrono::year_month_day end = CalendarDate(day);
    // Subtracting from year_month carries across years: January 2026 less one month is December
    // 2025.
    const std::chrono::year_month month = end.year() / end.month() - std::chrono::months{months};
    const std::chrono::day last = (month / std::chrono::last).day();
    // A day past the target month's end is cut to its last day: 31 March less one month gives 28
    // or 29 February.
    const std::chrono::year_month_day start = month / std::min(end.day(), last);
    // Compared as calendar dates: a start before year 1 has no TDateTime.
    if (start < CalendarDate(FirstRatesDay())) return FirstRatesDay();
    return EncodeDate(static_cast<int>(start.year()), static_cast<int>(unsigned{start.month()}),
                      static_cast<int>(unsigned{start.day()}));
}

TDateTime PeriodStart(SeriesPeriod period, TDateTime end) {
    switch (period) {
        case SeriesPeriod::Month:
            return MonthsBefore(end, kMonthPeriod);
        case SeriesPeriod::Quarter:
            return MonthsBefore(end, kQuarterPeriod);
        case SeriesPeriod::Year:
            return MonthsBefore(end, kYearPeriod);
        case SeriesPeriod::FiveYears:
            return MonthsBefore(end, kFiveYearPeriod);
        case SeriesPeriod::AllTime:
            break;
    }
    // AllTime, and any value no case matches, starts at the first rates day.
    return FirstRatesDay();
}

}  // namespace kursy
