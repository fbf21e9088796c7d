#pragma once

#include "platform/core/date_time.h"

namespace kursy {

// 1 January 1998, the day the ruble was redenominated 1000 : 1.
TDateTime RedenominationDay();

// Whether a rate set on day is in the rubles before it: a thousand of them to one of today's.
bool InOldRubles(TDateTime day);

}  // namespace kursy
