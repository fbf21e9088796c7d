/*
 * Keeps the two optional bounds and the selected day consistent. Each setter compares whole days
 * only and throws EDateTimeError naming the conflicting bound in the settings' date text.
 * OnChanged fires only when the stored value really changed. Moving a bound past the selected day
 * pulls the day onto that bound.
 */
#include "platform/vcl/month_calendar.h"

#include <cmath>

namespace kursy {
namespace {

// Only the day of a value counts; the fraction is the time of that day, also before 1899.
double DayPart(TDateTime value) {
    return std::trunc(value.Value);
}

bool IsSet(TDateTime bound) {
    // Zero is the default of an unset bound, so passing zero to SetMinDate or SetMaxDate clears
    // that bound.
    return bound.Value != 0;
}

[[noreturn]] void Refuse(const char* text, TDateTime bound, const RegionalSettings& settings) {
    throw EDateTimeError(text + DateToStr(bound, settings));
}

}  // namespace

TMonthCalendar::TMonthCalendar(const RegionalSettings& settings)
    : settings_(settings), date_(Now()) {}

TDateTime TMonthCalendar::MinDate() const {
    return minDate_;
}

void TMonthCalendar::SetMinDate(TDateTime value) {
    if (IsSet(value) && IsSet(maxDate_) && DayPart(value) > DayPart(maxDate_)) {
        Refuse("Date exceeds maximum of ", maxDate_, settings_);
    }
    if (value == minDate_) return;
    minDate_ = value;
    // Example: selected day 10 and a new minimum of day 15 give a selected day of 15, and one
    // OnChanged covers both changes.
    if (IsSet(minDate_) && DayPart(date_) < DayPart(minDate_)) date_ = minDate_;
    if (OnChanged) OnChanged();
}

TDateTime TMonthCalendar::MaxDate() const {
    return maxDate_;
}

void TMonthCalendar::SetMaxDate(TDateTime value) {
    if (IsSet(value) && IsSet(minDate_) && DayPart(value) < DayPart(minDate_)) {
        Refuse("Date is less than minimum of ", minDate_, settings_);
    }
    if (value == maxDate_) return;
    maxDate_ = value;
    if (IsSet(maxDate_) && DayPart(date_) > DayPart(maxDate_)) date_ = maxDate_;
    if (OnChanged) OnChanged();
}

TDateTime TMonthCalendar::Date() const {
    return date_;
}

void TMonthCalendar::SetDate(TDateTime value) {
    if (IsSet(maxDate_) && DayPart(value) > DayPart(maxDate_)) {
        Refuse("Date exceeds maximum of ", maxDate_, settings_);
    }
    if (IsSet(minDate_) && DayPart(value) < DayPart(minDate_)) {
        Refuse("Date is less than minimum of ", minDate_, settings_);
    }
    // Equality is tested on the full value, time included, so a new time on the same day still
    // counts as a change and fires OnChanged.
    if (value == date_) return;
    date_ = value;
    if (OnChanged) OnChanged();
}

}  // namespace kursy
