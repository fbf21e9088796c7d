/*
 * Turns a checked series into what a chart and its summary show, and formats rates, days and file
 * names for them. FiguresOf walks the records once, building a step line scaled to the last
 * record's nominal and noting the first, last, lowest and highest points. SummaryLine and
 * ChartDescription print from those figures. ScaleOf picks round ticks for the rate axis and
 * CalendarTicks picks the days the date axis marks; neither keeps any state.
 */
#include "rates/series_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "rates/day_text.h"
#include "rates/redenomination.h"

namespace kursy {
namespace {

// value with its decimals after a comma, whatever the C library's numeric locale says.
std::string Printed(double value, int decimals) {
    // This holds the fixed text of any finite double at the two or four decimals used here. On an
    // error, out takes no characters and the text is empty.
    char text[400];
    const auto [end, error] =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, decimals);
    std::string out(text, error == std::errc() ? end : text);
    for (char& c : out) {
        if (c == '.') c = ',';
    }
    return out;
}

// A rate with its sign, for a change.
AnsiString SignedRateText(double change) {
    // A change of 0,6275 prints as +0,6275, and zero gets a plus too. A negative change already
    // carries its minus from RateText.
    return (change >= 0 ? "+" : "") + RateText(change);
}

AnsiString DayText(TDateTime day, const RegionalSettings& settings) {
    return DateToStr(day, settings);
}

}  // namespace

double ScaledRate(const SeriesRecord& record, std::int64_t nominal) {
    return record.UnitRate * static_cast<double>(nominal);
}

SeriesFigures FiguresOf(const Series& series) {
    SeriesFigures figures;
    const std::vector<SeriesRecord>& records = series.Records;
    if (records.empty()) return figures;
    // Every point, the lowest and highest included, is scaled to this one nominal, so the line
    // stays comparable across records whose nominals differ.
    figures.Nominal = records.back().Nominal;
    figures.Steps.reserve(records.size() * 2);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ChartPoint point{records[i].Day, ScaledRate(records[i], figures.Nominal)};
        figures.Steps.push_back(point);
        const bool last = i + 1 == records.size();
        const TDateTime until = last ? series.To : records[i + 1].Day;
        // A second point is added only when time passes before the next record or the period's
        // end. Example: records on the 1st and 3rd with To on the 5th give (1st, r1), (3rd, r1),
        // (3rd, r2), (5th, r2).
        if (until.Value > point.Day.Value) figures.Steps.push_back({until, point.Rate});
        if (InOldRubles(records[i].Day)) figures.SpansRedenomination = true;
        if (i == 0 || point.Rate < figures.Min.Rate) {
            figures.Min = point;
            figures.MinNominal = records[i].Nominal;
        }
        if (i == 0 || point.Rate > figures.Max.Rate) {
            figures.Max = point;
            figures.MaxNominal = records[i].Nominal;
        }
    }
    figures.First = {records.front().Day, ScaledRate(records.front(), figures.Nominal)};
    figures.Last = {records.back().Day, ScaledRate(records.back(), figures.Nominal)};
    return figures;
}

AnsiString RateText(double rate) {
    return Printed(rate, 4);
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

AnsiString SummaryLine(const SeriesFigures& figures, const AnsiString& charCode,
                       const RegionalSettings& settings) {
    // Steps is empty only when there are no records, and then First.Rate is 0 and the percent
    // below would divide by it.
    if (figures.Steps.empty()) return {};
    const AnsiString unit = " " + RateUnitText(figures.Nominal, charCode);
    // The table shows a record for its own nominal: a figure scaled from another names its unit.
    auto extreme = [&](const ChartPoint& point, std::int64_t nominal) {
        // A lowest or highest point from a record of another nominal names the chart's unit,
        // because its rate was scaled to that nominal, not to its own.
        return RateText(point.Rate) + (nominal != figures.Nominal ? unit : AnsiString()) + " (" +
               DayText(point.Day, settings) + ")";
    };
    const double change = figures.Last.Rate - figures.First.Rate;
    // The change is taken as a percent of the first rate. From 77,1734 to 77,8009 the change is
    // +0,6275, which prints as +0,81 %.
    const double percent = change / figures.First.Rate * 100;
    return Ansi("Последний курс ") + RateText(figures.Last.Rate) + " (" +
           DayText(figures.Last.Day, settings) + Ansi("), изменение ") + SignedRateText(change) +
           " (" + (percent >= 0 ? "+" : "") + Printed(percent, 2) + Ansi(" %), минимум ") +
           extreme(figures.Min, figures.MinNominal) + Ansi(", максимум ") +
           extreme(figures.Max, figures.MaxNominal);
}

AnsiString ChartTitle(const AnsiString& name, const AnsiString& charCode, TDateTime from,
                      TDateTime to, const RegionalSettings& settings) {
    return name + " (" + charCode + "), " + DayText(from, settings) + Ansi(" — ") +
           DayText(to, settings);
}

AnsiString ChartDescription(const SeriesFigures& figures, const AnsiString& charCode,
                            TDateTime from, TDateTime to, const RegionalSettings& settings) {
    AnsiString text = Ansi("Курс ") + charCode + Ansi(" с ") + DayText(from, settings) +
                      Ansi(" по ") + DayText(to, settings) + ": ";
    if (figures.Steps.empty()) return text + Ansi("курсов нет");
    return text + Ansi("от ") + ShortRateText(figures.Min.Rate) + Ansi(" до ") +
           ShortRateText(figures.Max.Rate);
}

RateScale ScaleOf(double low, double high) {
    // A flat line gets a band of 1 % around it, anything else 2 % of its span on each side.
    const double span = high - low;
    // Example: low 70 and high 80 pad by 0,2 to 69,8..80,2, and a flat 50 pads by 0,5 to
    // 49,5..50,5. A flat 0 pads by 0,0001, so the range never has zero width.
    const double pad = span > 0 ? span * 0.02 : std::max(std::abs(high) * 0.01, 0.0001);
    double bottom = low - pad;
    const double top = high + pad;
    if (low >= 0 && bottom < 0) bottom = 0;

    RateScale best;
    double bestWaste = -1;
    const int firstPower = static_cast<int>(std::floor(std::log10((top - bottom) / 8))) - 1;
    for (int power = firstPower; power <= firstPower + 3; ++power) {
        for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            const double step = mantissa * std::pow(10.0, power);
            // A hair of tolerance, so that a bound on a tick stays on it.
            const double first = std::floor(bottom / step + 1e-9);
            const double last = std::ceil(top / step - 1e-9);
            const int intervals = static_cast<int>(last - first);
            if (intervals < 3 || intervals > 8) continue;
            const double waste = (last - first) * step - (top - bottom);
            // Ties go to the larger step: fewer labels.
            if (bestWaste >= 0 && waste > bestWaste + (top - bottom) * 1e-9) continue;
            // Decimals is the fewest places that show the step exactly, capped at 9: 0,25 needs 2
            // and 5 needs 0.
            int decimals = 0;
            while (decimals < 9 && std::abs(std::round(step * std::pow(10.0, decimals)) -
                                            step * std::pow(10.0, decimals)) > 1e-6)
                ++decimals;
            // For 69,8..80,2, the steps with 3 to 8 intervals are 2 (68..82, waste 3,6), 2,5
            // (67,5..82,5, waste 4,6), 5 (65..85) and 10 (60..90). Step 2 wins, with 7 intervals.
            best = {first * step, last * step, step, intervals, decimals};
            bestWaste = waste;
        }
    }
    return best;
}

std::vector<TDateTime> CalendarTicks(TDateTime from, TDateTime to, int maxTicks) {
    maxTicks = std::max(maxTicks, 1);
    const DateParts start = DecodeDate(from);
    // Month starts first: every stride months, on the calendar's quarters and half-years.
    auto monthStarts = [&](int stride) {
        std::vector<TDateTime> days;
        // Months are counted from year 0, so a stride lands on calendar multiples: with stride 3
        // the index rounds up to January, April, July or October. A start after the 1st moves on
        // to the next month, keeping ticks inside the range.
        int index = start.Year * 12 + start.Month - 1;
        if (start.Day > 1) ++index;
        index = (index + stride - 1) / stride * stride;
        for (;; index += stride) {
            const TDateTime day = EncodeDate(index / 12, index % 12 + 1, 1);
            if (day.Value > to.Value) break;
            days.push_back(day);
        }
        return days;
    };
    auto yearStarts = [&](int stride) {
        std::vector<TDateTime> days;
        int year = start.Year + (start.Month > 1 || start.Day > 1 ? 1 : 0);
        year = (year + stride - 1) / stride * stride;
        for (;; year += stride) {
            const TDateTime day = EncodeDate(year, 1, 1);
            if (day.Value > to.Value) break;
            days.push_back(day);
        }
        return days;
    };
    auto weekStarts = [&](int stride) {
        std::vector<TDateTime> days;
        // TDateTime 0, 30.12.1899, was a Saturday: Mondays are 2 modulo 7.
        double day = std::ceil(from.Value);
        while (std::fmod(day - 2, 7.0) != 0) ++day;
        for (; day <= to.Value; day += 7 * stride) days.push_back({day});
        return days;
    };
    std::vector<TDateTime> ticks;
    auto fit = [&](auto make, std::initializer_list<int> strides) {
        for (const int stride : strides) {
            ticks = make(stride);
            // Strides are tried smallest first, so the densest marking that fits is kept. When
            // none fits, ticks holds the list of the last stride tried.
            if (static_cast<int>(ticks.size()) <= maxTicks) return true;
        }
        return false;
    };
    const bool longPeriod = to.Value - from.Value > 800;  // a little over two years
    // A period with fewer than two month starts tries weeks first. If even every fourth Monday is
    // too many, month starts follow.
    if (!longPeriod && monthStarts(1).size() < 2) {
        if (fit(weekStarts, {1, 2, 4})) return ticks;
    }
    if (!longPeriod && fit(monthStarts, {1, 2, 3, 6, 12})) return ticks;
    // Year starts are the last resort, and their list is returned even when the 50-year stride
    // still gives more than maxTicks.
    fit(yearStarts, {1, 2, 5, 10, 20, 50});
    return ticks;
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
    return "kursy-" + code + "-" + IsoDayText(from) + "-" + IsoDayText(to) + ".png";
}

}  // namespace kursy
