/*
 * Converts between calendar days and TDateTime serial days using std::chrono's civil calendar. The
 * serial day is the chrono count since 1970-01-01 shifted by 25569 days. Encoding checks the date
 * first and throws on a day that does not exist. Decoding drops the time of day, and Now adds the
 * local time as a day fraction.
 */
#include "platform/core/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/exceptions.h"

namespace kursy {
namespace {

constexpr int kEpochOffset = -25569;  // days from 1970-01-01 back to 1899-12-30

std::chrono::year_month_day YearMonthDay(int year, int month, int day) {
    return std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
           std::chrono::day{static_cast<unsigned>(day)};
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
    // The range is checked before the values go to chrono, because it casts month and day to
    // unsigned. Upper limits for the day, such as 31 April or 29 February in a year that is not a
    // leap year, are left to ok().
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    return YearMonthDay(year, month, day).ok();
}

TDateTime EncodeDate(int year, int month, int day) {
    if (!IsValidDate(year, month, day)) throw EConvertError("Invalid argument to date encode");
    auto days = std::chrono::sys_days{YearMonthDay(year, month, day)}.time_since_epoch().count();
    // Example: 1970-01-01 has a chrono count of 0, giving 0 + 25569 = 25569. Likewise 1899-12-30
    // comes out as 0.
    return TDateTime{static_cast<double>(days - kEpochOffset)};
}

DateParts DecodeDate(TDateTime value) {
    // Negative values count days back with a positive time fraction: -1.25 is 29 Dec 1899, 6:00.
    auto whole = static_cast<long>(std::trunc(value.Value));
    std::chrono::sys_days day{std::chrono::days{whole + kEpochOffset}};
    std::chrono::year_month_day ymd{day};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TDateTime Now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    TDateTime day = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // Seconds since local midnight over a day's 86400 seconds: 18:00:00 adds 0.75.
    double fraction = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
    return TDateTime{day.Value + fraction};
}

}  // namespace kursy
