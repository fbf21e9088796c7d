#include "rates/series_document.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/core/regional_settings.h"
#include "rates/day_text.h"
#include "rates/rate_columns.h"
#include "rates/redenomination.h"

namespace kursy {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

// A positive whole number that fits; leading zeros allowed.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    if (!AllDigits(text)) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// The decimal text ("68,0447") with its point moved left by shift places, read as the double
// nearest to it: no rounding on the way.
double ShiftedDecimal(std::string_view text, int shift) {
    const std::size_t comma = text.find(',');
    std::string digits = std::string(text.substr(0, comma)) + std::string(text.substr(comma + 1));
    const long point = static_cast<long>(comma) - shift;
    std::string decimal = point > 0
                              ? digits.substr(0, static_cast<std::size_t>(point)) + "." +
                                    digits.substr(static_cast<std::size_t>(point))
                              : "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    double value = 0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    return value;
}

// Digits, one comma, digits: positive and finite.
std::optional<double> PositiveDecimal(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || !AllDigits(text.substr(0, comma)) ||
        !AllDigits(text.substr(comma + 1))) {
        return std::nullopt;
    }
    const double value = ShiftedDecimal(text, 0);
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

// The power of ten that divisor is, if it is one.
std::optional<int> PowerOfTen(std::int64_t divisor) {
    int power = 0;
    for (; divisor % 10 == 0; divisor /= 10) ++power;
    if (divisor != 1) return std::nullopt;
    return power;
}

// One unit in today's rubles. Nominals are powers of ten in practice, and then the quotient
// is read straight from the text and is the double nearest to it.
double UnitRate(const SeriesRecord& record) {
    const bool oldRubles = InOldRubles(record.Day);
    const std::int64_t divisor = record.Nominal;
    if (std::optional<int> power = PowerOfTen(divisor)) {
        const double rate = ShiftedDecimal(record.ValueText, *power + (oldRubles ? 3 : 0));
        if (std::isfinite(rate) && rate > 0) return rate;
    }
    return record.Value / static_cast<double>(divisor) / (oldRubles ? 1000 : 1);
}

class RecordReader {
  public:
    RecordReader(std::string_view id, TDateTime from, TDateTime to)
        : id_(id), from_(from), to_(to) {}

    SeriesRecord Read(IXMLNode& node, int index, const SeriesRecord* previous) const {
        if (node.NodeType() != TNodeType::ntElement || node.LocalName() != "Record" ||
            !node.NamespaceURI().empty()) {
            throw ESeriesInvalid("Node " + std::to_string(index + 1) +
                                 " of the series is no Record");
        }
        const std::string id = node.Attribute("Id").value_or("");
        if (id != id_) throw ESeriesInvalid(Place(index) + " is of '" + id + "', not " + id_);

        SeriesRecord record;
        const std::string date = node.Attribute("Date").value_or("");
        const std::optional<TDateTime> day = ReadDottedDay(date);
        if (!day)
            throw ESeriesInvalid(Place(index) + ": the Date '" + date + "' is no day dd.mm.yyyy");
        record.Day = *day;
        if (day->Value < from_.Value || day->Value > to_.Value) {
            throw ESeriesInvalid(Place(index) + ": " + date + " lies outside the range asked for");
        }
        if (previous != nullptr && day->Value <= previous->Day.Value) {
            throw ESeriesInvalid(Place(index) + ": " + date +
                                 " does not follow the record before it");
        }

        record.NominalText = Utf8ToAnsi(Field(node, index, kNominalColumn.field));
        const std::optional<std::int64_t> nominal = WholeNumber(record.NominalText);
        if (!nominal) {
            throw ESeriesInvalid(Place(index) + ": the Nominal '" + AnsiToUtf8(record.NominalText) +
                                 "' is no positive whole number");
        }
        record.Nominal = *nominal;
        record.ValueText = Utf8ToAnsi(Field(node, index, kValueColumn.field));
        const std::optional<double> value = PositiveDecimal(record.ValueText);
        if (!value) {
            throw ESeriesInvalid(Place(index) + ": the Value '" + AnsiToUtf8(record.ValueText) +
                                 "' is no positive decimal with a comma");
        }
        record.Value = *value;
        // VunitRate, where given, is not read: the bank's own rounding of the same quotient.
        record.UnitRate = UnitRate(record);
        return record;
    }

  private:
    // Where a message puts a breach; made only for one.
    static std::string Place(int index) { return "Record " + std::to_string(index + 1); }

    // The text of a field the record must hold.
    static std::string Field(IXMLNode& node, int index, std::string_view name) {
        IXMLNodePtr field = node.ChildNodes()->FindNode(name);
        if (!field) throw ESeriesInvalid(Place(index) + " has no " + std::string(name));
        try {
            return field->Text();
        } catch (const EXMLDocError&) {
            throw ESeriesInvalid(Place(index) + ": its " + std::string(name) +
                                 " holds more than text");
        }
    }

    std::string id_;
    TDateTime from_;
    TDateTime to_;
};

}  // namespace

Series ReadSeries(TXMLDocument& doc, std::string_view id, TDateTime from, TDateTime to) {
    // Days count whole, whatever time of day the range was given with.
    from = TDateTime{std::floor(from.Value)};
    to = TDateTime{std::floor(to.Value)};
    IXMLNodePtr root = doc.DocumentElement();
    const std::optional<std::string> rootId = root->Attribute("ID");
    if (rootId != id) {
        throw ESeriesInvalid("The series is of '" + rootId.value_or("") + "', not " +
                             std::string(id));
    }
    Series series{std::string(id), from, to, {}};
    IXMLNodeListPtr nodes = root->ChildNodes();
    const int count = nodes->Count();
    series.Records.reserve(static_cast<std::size_t>(count));
    const RecordReader reader(id, from, to);
    for (int i = 0; i < count; ++i) {
        IXMLNodePtr node = nodes->Nodes(i);
        series.Records.push_back(
            reader.Read(*node, i, series.Records.empty() ? nullptr : &series.Records.back()));
    }
    return series;
}

}  // namespace kursy
