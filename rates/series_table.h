#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/core/regional_settings.h"
#include "rates/currency_list.h"
#include "rates/series_record.h"

namespace kursy {

// The code a currency is shown with: its letter code, or its ID when the list gives none.
std::string ShownCode(const CurrencyItem& currency);

// "Динамика курса: Доллар США (USD), 13.12.2025 — 13.12.2026", days in the user's short format:
// what heads a series wherever it is written out.
AnsiString SeriesTitle(const CurrencyItem& currency, TDateTime from, TDateTime to,
                       const RegionalSettings& settings);

// The series as a table: the header (Дата, Единиц, Курс), then a row per record with its day and
// the bank's Nominal and Value.
inline constexpr std::size_t kSeriesTableColumns = 3;
std::size_t SeriesTableRows(const Series& series);
void SeriesTableRow(const Series& series, std::size_t row, const RegionalSettings& settings,
                    std::vector<AnsiString>& cells);

}  // namespace kursy
