#include "rates/series_figures.h"

#include <algorithm>
#include <cstdio>

#include "rates/calendar_range.h"

namespace kursy {
namespace {

int DaysInMonth(int year, int month) {
    int day = 31;
    while (!IsValidDate(year, month, day)) --day;
    return day;
}

int MonthsOf(SeriesPeriod period) {
    switch (period) {
        case SeriesPeriod::Month:
            return 1;
        case SeriesPeriod::Quarter:
            return 3;
        case SeriesPeriod::Year:
            return 12;
        case SeriesPeriod::FiveYears:
            return 60;
        case SeriesPeriod::AllTime:
            break;
    }
    return 0;
}

std::string Printed(const char* format, double value) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, format, value);
    std::string out(text,
                    n > 0 && n < static_cast<int>(sizeof text) ? static_cast<std::size_t>(n) : 0);
    for (char& c : out) {
        if (c == '.') c = ',';
    }
    return out;
}

// A rate with its sign, for a change.
AnsiString SignedRateText(double change) {
    return (change >= 0 ? "+" : "") + RateText(change);
}

AnsiString DayText(TDateTime day, const RegionalSettings& settings) {
    return DateToStr(day, settings);
}

}  // namespace

TDateTime FirstSeriesDay() {
    return FirstRatesDay();
}

TDateTime PeriodStart(SeriesPeriod period, TDateTime end) {
    const int months = MonthsOf(period);
    if (months == 0) return FirstSeriesDay();
    const DateParts day = DecodeDate(end);
    const int index = day.Year * 12 + (day.Month - 1) - months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    if (year < 1992) return FirstSeriesDay();
    const TDateTime start = EncodeDate(year, month, std::min(day.Day, DaysInMonth(year, month)));
    return start.Value < FirstSeriesDay().Value ? FirstSeriesDay() : start;
}

double ScaledRate(const SeriesRecord& record, std::int64_t nominal) {
    return record.UnitRate * static_cast<double>(nominal);
}

SeriesFigures FiguresOf(const Series& series) {
    SeriesFigures figures;
    const std::vector<SeriesRecord>& records = series.Records;
    if (records.empty()) return figures;
    figures.Nominal = records.back().Nominal;
    const double redenomination = EncodeDate(1998, 1, 1).Value;
    figures.Steps.reserve(records.size() * 2);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ChartPoint point{records[i].Day, ScaledRate(records[i], figures.Nominal)};
        figures.Steps.push_back(point);
        const bool last = i + 1 == records.size();
        const TDateTime until = last ? series.To : records[i + 1].Day;
        if (until.Value > point.Day.Value) figures.Steps.push_back({until, point.Rate});
        if (records[i].Day.Value < redenomination) figures.SpansRedenomination = true;
        if (i == 0 || point.Rate < figures.Min.Rate) figures.Min = point;
        if (i == 0 || point.Rate > figures.Max.Rate) figures.Max = point;
    }
    figures.First = {records.front().Day, ScaledRate(records.front(), figures.Nominal)};
    figures.Last = {records.back().Day, ScaledRate(records.back(), figures.Nominal)};
    return figures;
}

AnsiString RateText(double rate) {
    return Printed("%.4f", rate);
}

AnsiString ShortRateText(double rate) {
    AnsiString text = RateText(rate);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

AnsiString RateUnitText(std::int64_t nominal, const AnsiString& charCode) {
    return Ansi("руб. за ") + std::to_string(nominal) + " " + charCode;
}

AnsiString SummaryLine(const SeriesFigures& figures, const RegionalSettings& settings) {
    if (figures.Steps.empty()) return {};
    const double change = figures.Last.Rate - figures.First.Rate;
    const double percent = change / figures.First.Rate * 100;
    return Ansi("Последний курс ") + RateText(figures.Last.Rate) + " (" +
           DayText(figures.Last.Day, settings) + Ansi("), изменение ") + SignedRateText(change) +
           " (" + (percent >= 0 ? "+" : "") + Printed("%.2f", percent) + Ansi(" %), минимум ") +
           RateText(figures.Min.Rate) + " (" + DayText(figures.Min.Day, settings) +
           Ansi("), максимум ") + RateText(figures.Max.Rate) + " (" +
           DayText(figures.Max.Day, settings) + ")";
}

AnsiString ChartDescription(const SeriesFigures& figures, const AnsiString& charCode,
                            TDateTime from, TDateTime to, const RegionalSettings& settings) {
    AnsiString text = Ansi("Курс ") + charCode + Ansi(" с ") + DayText(from, settings) +
                      Ansi(" по ") + DayText(to, settings) + ": ";
    if (figures.Steps.empty()) return text + Ansi("курсов нет");
    return text + Ansi("от ") + ShortRateText(figures.Min.Rate) + Ansi(" до ") +
           ShortRateText(figures.Max.Rate);
}

std::string ChartFileName(const std::string& charCode, const std::string& fallback, TDateTime from,
                          TDateTime to) {
    auto safe = [](const std::string& text) {
        std::string kept;
        for (const char c : text) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                kept += c;
        }
        return kept.substr(0, 32);
    };
    std::string code = safe(charCode);
    if (code.empty()) code = safe(fallback);
    auto iso = [](TDateTime day) {
        const DateParts parts = DecodeDate(day);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.Year, parts.Month, parts.Day);
        return std::string(text);
    };
    return "kursy-" + code + "-" + iso(from) + "-" + iso(to) + ".png";
}

}  // namespace kursy
