#pragma once

// A currency's series whole: its records, its request, its document and its load. Code that
// needs one of them includes that one's header.
#include "rates/series_document.h"
#include "rates/series_load.h"
#include "rates/series_record.h"
#include "rates/series_request.h"
