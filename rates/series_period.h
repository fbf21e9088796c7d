#pragma once

#include "platform/core/date_time.h"

namespace kursy {

// Months in the periods a range is set to: a month, a quarter, a year, five years.
inline constexpr int kMonthPeriod = 1;
inline constexpr int kQuarterPeriod = 3;
inline constexpr int kYearPeriod = 12;
inline constexpr int kFiveYearPeriod = 60;

// The start of the period of months that ends on day: the same day months before, the month's
// last day where it has no such day (29.02 → 28.02, 31.03 → 28.02 or 29.02), never before
// FirstRatesDay. Midnight, whatever the time of day.
TDateTime MonthsBefore(TDateTime day, int months);

// The periods a person picks with one button, and the range kursy-cli asks by default (a year).
enum class SeriesPeriod { Month, Quarter, Year, FiveYears, AllTime };

// The first day of the period that ends on end: MonthsBefore it, or FirstRatesDay for all time.
TDateTime PeriodStart(SeriesPeriod period, TDateTime end);

}  // namespace kursy
