#pragma once

#include <QString>

#include "platform/core/regional_settings.h"
#include "platform/ui/qt_date.h"

namespace kursy {

// The user's short date format as Qt writes formats: "dd.MM.yyyy", "MM/dd/yy".
QString QtDateFormat(const RegionalSettings& settings);

}  // namespace kursy
