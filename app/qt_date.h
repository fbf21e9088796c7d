#pragma once

#include <QDate>
#include <QString>

#include "platform/core/date_time.h"
#include "platform/core/regional_settings.h"

namespace kursy {

QDate ToQDate(TDateTime value);
TDateTime FromQDate(QDate day);

// The user's short date format as Qt writes formats: "dd.MM.yyyy", "MM/dd/yy".
QString QtDateFormat(const RegionalSettings& settings);

}  // namespace kursy
