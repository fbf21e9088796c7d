/*
 * Gives the redenomination day and tells whether a day falls before it.
 */
#include "rates/redenomination.h"

namespace kursy {

TDateTime RedenominationDay() {
    return EncodeDate(1998, 1, 1);
}

bool InOldRubles(TDateTime day) {
    return day.Value < RedenominationDay().Value;
}

}  // namespace kursy
