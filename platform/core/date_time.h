#pragma once

namespace kursy {

// Days since 30 December 1899; the time of day is the fraction. One day later is + 1.
struct TDateTime {
    double Value = 0;

    friend bool operator==(TDateTime, TDateTime) = default;
};

struct DateParts {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

bool IsValidDate(int year, int month, int day);
// Midnight of the day; throws EConvertError for a day that does not exist (years 1 to 9999).
TDateTime EncodeDate(int year, int month, int day);
// The day of the value; the time of day is dropped, also for values before 1899.
DateParts DecodeDate(TDateTime value);
// The current local date and time.
TDateTime Now();

}  // namespace kursy
