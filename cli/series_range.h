#pragma once

#include <optional>
#include <string>

#include "platform/core/date_time.h"
#include "platform/core/regional_settings.h"

namespace kursy {

struct SeriesRange {
    TDateTime from;
    TDateTime to;
};

// The days --from and --to name, read as DATE is: --to defaults to today, --from to the same day
// a year before --to (29 February to 28 February). Throws EUsage, naming the argument, unless
// 1 July 1992 <= from <= to <= the day after today.
SeriesRange ReadSeriesRange(const std::optional<std::string>& from,
                            const std::optional<std::string>& to, TDateTime now,
                            const RegionalSettings& settings);

}  // namespace kursy
