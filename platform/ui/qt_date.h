#pragma once

#include <QDate>

#include "platform/core/date_time.h"

namespace kursy {

// The same day as Qt and as the program hold it.
QDate ToQDate(TDateTime value);
TDateTime FromQDate(QDate day);

}  // namespace kursy
