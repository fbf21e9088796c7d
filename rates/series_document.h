#pragma once

#include <string_view>

#include "platform/core/date_time.h"
#include "platform/xml/xml_document.h"
#include "rates/series_record.h"

namespace kursy {

// Reads and checks a loaded series document; ESeriesInvalid on any breach, so nothing partial
// is ever returned.
Series ReadSeries(TXMLDocument& doc, std::string_view id, TDateTime from, TDateTime to);

}  // namespace kursy
