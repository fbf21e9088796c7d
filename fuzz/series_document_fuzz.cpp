// Arbitrary bytes as a currency's series and as the currency list: the load fails cleanly, or the
// reading refuses the document, or what it gives keeps every rule a series and a list are read by;
// anything else is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rates/bank_id.h"
#include "rates/currency_list.h"
#include "rates/daily_rates_document.h"
#include "rates/series_document.h"

namespace {

using namespace kursy;

const TDateTime kFrom = EncodeDate(1992, 7, 1);
const TDateTime kTo = EncodeDate(2030, 12, 31);

void CheckSeries(TXMLDocument& doc) {
    Series series;
    try {
        series = ReadSeries(doc, "R01235", kFrom, kTo);
    } catch (const ESeriesInvalid&) {
        return;
    }
    const SeriesRecord* previous = nullptr;
    for (const SeriesRecord& record : series.Records) {
        if (record.Day.Value < kFrom.Value || record.Day.Value > kTo.Value) std::abort();
        if (previous != nullptr && record.Day.Value <= previous->Day.Value) std::abort();
        if (record.Nominal <= 0 || !(record.Value > 0) || !std::isfinite(record.Value)) {
            std::abort();
        }
        if (!(record.UnitRate > 0) || !std::isfinite(record.UnitRate)) std::abort();
        previous = &record;
    }
}

void CheckList(TXMLDocument& doc) {
    try {
        for (const CurrencyItem& item : ReadCurrencyList(doc)) {
            if (!IsBankIdText(item.Id)) std::abort();
        }
    } catch (const ECurrencyListInvalid&) {
    } catch (const EXMLDocError&) {
        // a field that holds more than text
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TXMLDocument doc;
    try {
        LoadRatesDocument(doc, AnsiString(reinterpret_cast<const char*>(data), size));
    } catch (const EDOMParseError&) {
        if (doc.Active()) std::abort();
        return 0;
    }
    CheckSeries(doc);
    CheckList(doc);
    return 0;
}
