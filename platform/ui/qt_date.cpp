/*
 * Converts a day between Qt's QDate and TDateTime through its year, month and day parts.
 */
#include "platform/ui/qt_date.h"

namespace kursy {

QDate ToQDate(TDateTime value) {
    const DateParts day = DecodeDate(value);
    return {day.Year, day.Month, day.Day};
}

TDateTime FromQDate(QDate day) {
    return EncodeDate(day.year(), day.month(), day.day());
}

}  // namespace kursy
