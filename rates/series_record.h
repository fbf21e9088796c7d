#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/core/exceptions.h"

namespace kursy {

// One rate of a currency's series: set on Day, holding until the next record.
struct SeriesRecord {
    TDateTime Day;
    AnsiString NominalText;  // as the bank gives them
    AnsiString ValueText;
    std::int64_t Nominal = 0;  // positive
    double Value = 0;          // positive; in the rubles of Day
    double UnitRate = 0;       // one unit in today's rubles: Value / Nominal, / 1000 before 1998
};

// A currency's series over [From, To], checked whole: records strictly in date order.
struct Series {
    std::string Id;
    TDateTime From;
    TDateTime To;
    std::vector<SeriesRecord> Records;
};

// The series breaks one of the rules a series is checked against; the message names it.
class ESeriesInvalid : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace kursy
