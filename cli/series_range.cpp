/*
 * Reads --from and --to as days and checks them against the days rates exist for. Arguments are
 * read as DATE reads them, and a read failure becomes EUsage. Each given day must lie between
 * FirstRatesDay and LastRatesDay, and from may not fall after to.
 */
#include "cli/series_range.h"

#include <cmath>

#include "cli/catalogue.h"
#include "cli/date_argument.h"
#include "cli/usage_error.h"
#include "platform/core/exceptions.h"
#include "rates/calendar_range.h"
#include "rates/day_text.h"
#include "rates/series_period.h"

namespace kursy {
namespace {

TDateTime Argument(const std::string& text, const RegionalSettings& settings) {
    try {
        return ReadDateArgument(text, settings);
    } catch (const EConvertError&) {
        // The argument is in the terminal's character set already: shown as given.
        throw EUsage(Tr("'%1' is not a valid date", {text}));
    }
}

// Throws unless first <= day <= last, in the words the day's own DATE gets.
void CheckWithin(TDateTime day, const std::string& asGiven, TDateTime first, TDateTime last) {
    if (day.Value >= first.Value && day.Value <= last.Value) return;
    const std::string read = IsoDayText(day);
    // The reading is shown only when it differs from the argument, so "2026-03-15" gets the
    // shorter message.
    if (read == asGiven) {
        throw EUsage(Tr("'%1' is outside the range %2 to %3",
                        {asGiven, IsoDayText(first), IsoDayText(last)}));
    }
    throw EUsage(Tr("'%1' reads as %2, outside the range %3 to %4",
                    {asGiven, read, IsoDayText(first), IsoDayText(last)}));
}

}  // namespace

SeriesRange ReadSeriesRange(const std::optional<std::string>& from,
                            const std::optional<std::string>& to, TDateTime now,
                            const RegionalSettings& settings) {
    // Flooring drops the time of day, so today is a whole day.
    const TDateTime today{std::floor(now.Value)};
    const TDateTime first = FirstRatesDay();
    const TDateTime last = LastRatesDay(today);
    SeriesRange range{};
    // to is read first because from's default is counted back from it; defaults are not
    // range-checked.
    range.to = to ? Argument(*to, settings) : today;
    if (to) CheckWithin(range.to, *to, first, last);
    range.from = from ? Argument(*from, settings) : PeriodStart(SeriesPeriod::Year, range.to);
    if (from) CheckWithin(range.from, *from, first, last);
    // A from equal to to is allowed, giving a range of one day.
    if (range.from.Value > range.to.Value) {
        throw EUsage(
            Tr("--from %1 is after --to %2", {IsoDayText(range.from), IsoDayText(range.to)}));
    }
    return range;
}

}  // namespace kursy
