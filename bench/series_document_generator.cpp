/*
 * Builds one currency's series as a single line: a root naming the date range, then one Record per
 * weekday from the first rates day to 11 December of lastYear, each holding a rate computed from
 * its day number alone, so every run yields the same bytes.
 */
#include "bench/series_document_generator.h"

#include <cstdio>

#include "platform/core/date_time.h"
#include "rates/calendar_range.h"
#include "rates/redenomination.h"

namespace kursy {

std::string GenerateSeriesSince1992(int lastYear) {
    const double first = FirstRatesDay().Value;
    const double last = EncodeDate(lastYear, 12, 11).Value;
    const double unitRates = EncodeDate(2023, 1, 1).Value;
    std::string body =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<ValCurs ID=\"R01235\" "
        "DateRange1=\"01.07.1992\" DateRange2=\"11.12." +
        std::to_string(lastYear) + "\" name=\"Foreign Currency Market Dynamic\">";
    // Days are TDateTime serial numbers, so adding one steps one calendar day.
    for (double day = first; day <= last; ++day) {
        // Saturday and Sunday: 30 December 1899 was a Saturday.
        const int weekday = static_cast<int>(day) % 7;
        if (weekday == 0 || weekday == 1) continue;
        const DateParts d = DecodeDate(TDateTime{day});
        // A rate that wanders, with four decimals as the bank writes them.
        const double rate = 30 + 40 * ((static_cast<int>(day) * 7919) % 10000) / 10000.0;
        // Days that InOldRubles reports get a hundredfold value.
        const double value = InOldRubles(TDateTime{day}) ? rate * 100 : rate;
        char record[200];
        // The decimals are truncated, not rounded, to four digits.
        const int n = std::snprintf(
            record, sizeof record,
            "<Record Date=\"%02d.%02d.%04d\" Id=\"R01235\"><Nominal>1</Nominal><Value>%d,%04d"
            "</Value>",
            d.Day, d.Month, d.Year, static_cast<int>(value),
            static_cast<int>((value - static_cast<int>(value)) * 10000));
        body.append(record, static_cast<std::size_t>(n));
        // Only records from 1 January 2023 on carry a VunitRate, equal to the Value.
        if (day >= unitRates) {
            const int m = std::snprintf(
                record, sizeof record, "<VunitRate>%d,%04d</VunitRate>", static_cast<int>(value),
                static_cast<int>((value - static_cast<int>(value)) * 10000));
            body.append(record, static_cast<std::size_t>(m));
        }
        body += "</Record>";
    }
    return body + "</ValCurs>";
}

}  // namespace kursy
