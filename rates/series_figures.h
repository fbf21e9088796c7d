#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ansi_string.h"
#include "platform/core/date_time.h"
#include "platform/core/regional_settings.h"
#include "rates/series_record.h"

namespace kursy {

// One point of the chart: a rate in rubles for the chart's nominal, from Day on.
struct ChartPoint {
    TDateTime Day;
    double Rate = 0;
};

// What a chart of a series shows. Every rate is scaled to the nominal of the period's last record
// and is in today's rubles (divided by 1000 before 1998).
struct SeriesFigures {
    std::int64_t Nominal = 0;  // of the last record; 0 when there are none
    // A step line: each rate from its day to the next record's day, the last one to the end of
    // the period. Two points per record but the last, which has one more only when the period goes
    // on after its day.
    std::vector<ChartPoint> Steps;
    bool SpansRedenomination = false;  // some record is dated before 1 January 1998
    ChartPoint First;
    ChartPoint Last;
    ChartPoint Min;  // the earliest day of the lowest rate
    ChartPoint Max;  // the earliest day of the highest rate
    // The nominals of the records of Min and Max, which the table shows beside them.
    std::int64_t MinNominal = 0;
    std::int64_t MaxNominal = 0;
};

SeriesFigures FiguresOf(const Series& series);

// A record's rate in today's rubles for nominal units.
double ScaledRate(const SeriesRecord& record, std::int64_t nominal);

// "77,8009": four decimals and a comma, as the bank writes rates.
AnsiString RateText(double rate);
// The same without trailing zeros: "78,1", "104".
AnsiString ShortRateText(double rate);

// "руб. за 100 JPY".
AnsiString RateUnitText(std::int64_t nominal, const AnsiString& charCode);

// "Последний курс 77,8009 (05.03.2026), изменение +0,6275 (+0,81 %), ..."; empty without records.
// The lowest and highest name their unit ("73,4000 руб. за 10 TRY") when their record's nominal
// is not the chart's, since the table shows that record for its own nominal.
AnsiString SummaryLine(const SeriesFigures& figures, const AnsiString& charCode,
                       const RegionalSettings& settings);

// What a chart of the period is titled: "Доллар США (USD), 13.12.2025 — 13.12.2026".
AnsiString ChartTitle(const AnsiString& name, const AnsiString& charCode, TDateTime from,
                      TDateTime to, const RegionalSettings& settings);

// The rate axis: Intervals steps of Step from Min to Max, labelled with Decimals places.
struct RateScale {
    double Min = 0;
    double Max = 1;
    double Step = 0.25;
    int Intervals = 4;
    int Decimals = 2;
};

// Round ticks just beyond the rates low..high: 1, 2, 2.5 or 5 times a power of ten apart, 3 to 8
// of them, the fewest that waste the least room; never below zero when low is not.
RateScale ScaleOf(double low, double high);

// The days the date axis marks inside from..to, at most maxTicks: month starts (every 1, 2, 3, 6
// or 12 months, on quarters and half-years) for periods up to about two years, year starts
// (every 1, 2, 5, 10 years) beyond, week starts (Mondays) where a period holds fewer than two
// month starts.
std::vector<TDateTime> CalendarTicks(TDateTime from, TDateTime to, int maxTicks);

// What a screen reader says of the chart: "Курс USD с 13.12.2025 по 13.12.2026: от 78,1 до 104,2".
AnsiString ChartDescription(const SeriesFigures& figures, const AnsiString& charCode,
                            TDateTime from, TDateTime to, const RegionalSettings& settings);

// "kursy-USD-2025-12-13-2026-12-13.png". Only Latin letters and digits of the code are kept (it
// comes from the network); fallback stands in when none remain.
std::string ChartFileName(const std::string& charCode, const std::string& fallback, TDateTime from,
                          TDateTime to);

}  // namespace kursy
