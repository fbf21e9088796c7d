/*
 * Loads, in one constructor pass, every rate a table's payments need, and answers RateOn from what
 * it holds. The constructor works in a fixed order: ResolveCodes maps codes to IDs through the
 * currency lists, then one series is loaded per currency over its in-range days, then
 * CheckDailyLists fetches the day's list for days past a daily currency's last record. Every load
 * reuses the one doc and overwrites it, and requests_ counts each fetch. RateOn makes no requests
 * and reads only ids_ and quoted_, so a code not among the payments reads as unknown.
 */
#include "rates/payment_rates.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/ascii_text.h"
#include "rates/bank_id.h"
#include "rates/daily_rates_document.h"

namespace kursy {
namespace {

// Only ASCII letters change; this upper-cased form is the key of ids_, so "usd" and "USD" share
// one entry.
std::string Upper(std::string_view code) {
    std::string upper(code);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace

// Floor drops the time of day and, unlike truncation, keeps negative values right: -1.25 gives -2,
// not -1.
DayNumber DayOf(TDateTime value) {
    return static_cast<DayNumber>(std::floor(value.Value));
}

TDateTime DateOf(DayNumber day) {
    return TDateTime{static_cast<double>(day)};
}

bool IsRubleCode(std::string_view code) {
    return EqualsIgnoringAsciiCase(code, "RUB") || EqualsIgnoringAsciiCase(code, "RUR");
}

// Needs records sorted by day: upper_bound finds the first record dated after day, and the one
// before it holds. For records on days 10, 12 and 15, day 13 gives 12, while day 9 gives null.
const SeriesRecord* RecordOnOrBefore(const std::vector<SeriesRecord>& records, DayNumber day) {
    const auto after = std::upper_bound(
        records.begin(), records.end(), day,
        [](DayNumber d, const SeriesRecord& record) { return d < DayOf(record.Day); });
    return after == records.begin() ? nullptr : &*(after - 1);
}

PaymentRates::PaymentRates(TNMHTTP& http, TXMLDocument& doc, const PaymentDays& payments,
                           TDateTime today, const std::string& ratesHost)
    : first_(DayOf(EncodeDate(kFirstRateYear, kFirstRateMonth, 1))), last_(DayOf(today) + 1) {
    // Must run first, since the grouping below goes through ids_, which it fills.
    ResolveCodes(http, doc, payments, ratesHost);
    // Each currency's days, whichever codes name it (USD and R01235 alike).
    std::map<std::string, std::set<DayNumber>> days;
    for (const auto& [code, paid] : payments) {
        const auto id = ids_.find(Upper(code));
        if (id == ids_.end()) continue;
        for (DayNumber day : paid) {
            // Out-of-range days are dropped so they never widen a series.
            if (InRange(day)) days[id->second].insert(day);
        }
    }
    for (auto& [id, quoted] : quoted_) {
        if (days.contains(id)) LoadSeriesOf(http, doc, quoted, days[id], ratesHost);
    }
    // Must follow the series loads, because NeedsDailyList reads the records they set.
    CheckDailyLists(http, doc, payments, ratesHost);
}

void PaymentRates::ResolveCodes(TNMHTTP& http, TXMLDocument& doc, const PaymentDays& payments,
                                const std::string& ratesHost) {
    // Only codes that a list could hold, and only for days a rate can have.
    std::set<std::string> wanted;
    for (const auto& [code, paid] : payments) {
        // Ruble codes and text IsBankIdText rejects never reach a list, nor do codes paid only on
        // out-of-range days.
        if (IsRubleCode(code) || !IsBankIdText(code)) continue;
        if (std::any_of(paid.begin(), paid.end(), [&](DayNumber d) { return InRange(d); })) {
            wanted.insert(Upper(code));
        }
    }
    for (CurrencyListKind kind : {CurrencyListKind::Daily, CurrencyListKind::Monthly}) {
        // Returns before any fetch when nothing is wanted, and skips the monthly list once the
        // daily one resolved every code.
        if (wanted.empty()) return;
        LoadRatesDocument(doc, FetchCurrencyList(http, kind, ratesHost));
        ++requests_;
        const std::vector<CurrencyItem> list = ReadCurrencyList(doc);
        // Resolved codes are erased in the loop, so the monthly pass looks only for what the daily
        // list lacked.
        for (auto code = wanted.begin(); code != wanted.end();) {
            std::optional<CurrencyItem> item = FindCurrency(list, *code);
            if (!item) {
                ++code;
                continue;
            }
            ids_[*code] = item->Id;
            Quoted& quoted = quoted_[item->Id];
            // Codes naming one ID (USD and R01235) share one entry; the first keeps its item and
            // its kind, and later ones only add to ids_.
            if (quoted.currency.Id.empty()) {
                quoted.currency = *std::move(item);
                quoted.monthly = kind == CurrencyListKind::Monthly;
            }
            code = wanted.erase(code);
        }
    }
}

void PaymentRates::LoadSeriesOf(TNMHTTP& http, TXMLDocument& doc, Quoted& quoted,
                                const std::set<DayNumber>& days, const std::string& ratesHost) {
    // The set is sorted, so payments on days D and D+100 ask for D-31 through D+114, clipped to
    // first_ and last_.
    const DayNumber earliest = *days.begin();
    const DayNumber from = std::max(first_, earliest - kSeriesLeadDays);
    const DayNumber to = std::min(last_, *days.rbegin() + kSeriesTrailDays);
    const std::string& id = quoted.currency.Id;
    quoted.records = LoadSeries(http, doc, id, DateOf(from), DateOf(to), ratesHost).Records;
    ++requests_;
    // When nothing covers the earliest day, a second load reaches back from first_ to from-1, so
    // the two ranges do not overlap, and its records go in front of the first load's; when from is
    // already first_, there is nothing earlier to ask for.
    if (RecordOnOrBefore(quoted.records, earliest) == nullptr && from > first_) {
        std::vector<SeriesRecord> before =
            LoadSeries(http, doc, id, DateOf(first_), DateOf(from - 1), ratesHost).Records;
        ++requests_;
        before.insert(before.end(), std::make_move_iterator(quoted.records.begin()),
                      std::make_move_iterator(quoted.records.end()));
        quoted.records = std::move(before);
    }
}

bool PaymentRates::NeedsDailyList(const Quoted& quoted, DayNumber day) {
    const SeriesRecord* record = RecordOnOrBefore(quoted.records, day);
    // A record dated on the day itself, or a later record, settles the day without a list.
    return record != nullptr && !quoted.monthly && record == &quoted.records.back() &&
           DayOf(record->Day) < day;
}

void PaymentRates::CheckDailyLists(TNMHTTP& http, TXMLDocument& doc, const PaymentDays& payments,
                                   const std::string& ratesHost) {
    // Grouped by day, so one fetch serves every currency that needs that day.
    std::map<DayNumber, std::vector<Quoted*>> lists;
    for (const auto& [code, paid] : payments) {
        const auto id = ids_.find(Upper(code));
        if (id == ids_.end()) continue;
        Quoted& quoted = quoted_[id->second];
        for (DayNumber day : paid) {
            if (InRange(day) && NeedsDailyList(quoted, day)) lists[day].push_back(&quoted);
        }
    }
    for (auto& [day, currencies] : lists) {
        LoadRatesDocument(doc, FetchDailyRates(http, DateOf(day), ratesHost));
        ++requests_;
        std::set<std::string> named;
        for (int i = 0; i < RateCount(doc); ++i) {
            // The "code:" prefix keeps letter codes apart from IDs in one set.
            named.insert(RateId(doc, i));
            if (HoldsRateField(doc, i, "CharCode")) {
                named.insert("code:" + Upper(RateField(doc, i, "CharCode")));
            }
        }
        for (Quoted* quoted : currencies) {
            const CurrencyItem& currency = quoted->currency;
            // Lists of old days name their currencies by code alone.
            const bool listed =
                named.contains(currency.Id) ||
                (!currency.CharCode.empty() && named.contains("code:" + Upper(currency.CharCode)));
            // A day whose list names the currency neither way is marked, and RateOn then reports
            // NotQuoted.
            if (!listed) quoted->notQuoted.insert(day);
        }
    }
}

DayRate PaymentRates::RateOn(std::string_view code, DayNumber day) const {
    DayRate rate;
    // Ruble codes answer before the range check, so they convert at 1 on any day.
    if (IsRubleCode(code)) {
        rate.rubles = true;
        return rate;
    }
    // The currency is filled in only where the code resolved, which needs some payment day in
    // range.
    if (!InRange(day)) {
        rate.reason = NoRateReason::OutsideRange;
        const auto id = ids_.find(Upper(code));
        if (id != ids_.end()) rate.currency = &quoted_.at(id->second).currency;
        return rate;
    }
    const auto id = ids_.find(Upper(code));
    if (id == ids_.end()) {
        rate.reason = NoRateReason::UnknownCurrency;
        return rate;
    }
    const Quoted& quoted = quoted_.at(id->second);
    rate.currency = &quoted.currency;
    const SeriesRecord* record = RecordOnOrBefore(quoted.records, day);
    // For a monthly currency whose last record is on day 100, day 131 still holds and day 132 is
    // NotQuoted.
    if (record == nullptr) {
        rate.reason = NoRateReason::NoRecord;
    } else if (quoted.notQuoted.contains(day) ||
               (quoted.monthly && record == &quoted.records.back() &&
                day - DayOf(record->Day) > kMonthlyRecordDays)) {
        rate.reason = NoRateReason::NotQuoted;
    } else {
        rate.record = record;
    }
    return rate;
}

}  // namespace kursy
