#pragma once

#include <functional>

#include "platform/core/date_time.h"
#include "platform/core/exceptions.h"
#include "platform/core/regional_settings.h"

namespace kursy {

// "Date exceeds maximum of %s", "Date is less than minimum of %s".
class EDateTimeError : public Exception {
  public:
    using Exception::Exception;
};

// The calendar's model: the selectable range and the selected day. A bound of zero is no bound;
// only the day of each value counts. Failure texts name bounds by their date text.
class TMonthCalendar {
  public:
    // No bounds; today (Now()) is the selected day. The settings render the failure texts and
    // must outlive the calendar.
    explicit TMonthCalendar(const RegionalSettings& settings);
    explicit TMonthCalendar(RegionalSettings&&) = delete;

    TDateTime MinDate() const;
    // Fails when MaxDate is set and value is after it; a selected day before the new bound
    // becomes the bound.
    void SetMinDate(TDateTime value);
    TDateTime MaxDate() const;
    // Fails when MinDate is set and value is before it; a selected day after the new bound
    // becomes the bound.
    void SetMaxDate(TDateTime value);
    TDateTime Date() const;
    // Fails when the day lies outside the bounds that are set (the later bound tested first).
    void SetDate(TDateTime value);

    // Fires after any of the three changed.
    std::function<void()> OnChanged;

  private:
    const RegionalSettings& settings_;
    TDateTime minDate_{};
    TDateTime maxDate_{};
    TDateTime date_{};
};

}  // namespace kursy
