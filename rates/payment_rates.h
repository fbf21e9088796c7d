#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date_time.h"
#include "platform/http/http_client.h"
#include "platform/xml/xml_document.h"
#include "rates/currency_list.h"
#include "rates/daily_rates_request.h"
#include "rates/series.h"

namespace kursy {

// A whole day, as days since 30 December 1899 (the day of a TDateTime).
using DayNumber = int;
DayNumber DayOf(TDateTime value);
TDateTime DateOf(DayNumber day);

// The first day the bank's daily rates cover.
inline constexpr int kFirstRateYear = 1992;
inline constexpr int kFirstRateMonth = 7;

// A currency's series is asked for from this many days before its earliest payment, so that a
// long gap without records (the New Year break, a month of the monthly list) is inside it...
inline constexpr int kSeriesLeadDays = 31;
// ... and to this many days after its latest, so that a record after a payment shows the
// currency still quoted without a daily list being asked for.
inline constexpr int kSeriesTrailDays = 14;
// A record of a currency of the monthly list holds this long after it is set, where no later
// record follows.
inline constexpr int kMonthlyRecordDays = 31;

// Why a payment has no rate.
enum class NoRateReason {
    None,             // it has one
    UnknownCurrency,  // no list of the bank names the code
    OutsideRange,     // before 1 July 1992 or after tomorrow
    NoRecord,         // the currency has no record on or before the day
    NotQuoted,        // the day is after the currency's last record, and it no longer holds
};

// The official rate of a currency on a day, as the rule gives it.
struct DayRate {
    NoRateReason reason = NoRateReason::None;
    bool rubles = false;                     // RUB or RUR: converts at 1, no record
    const CurrencyItem* currency = nullptr;  // the currency the code names, where a list does
    const SeriesRecord* record = nullptr;    // the record that holds on the day
};

// The payments of a table as the rule needs them: each code as written (any case) and the days
// paid in it.
using PaymentDays = std::map<std::string, std::set<DayNumber>>;

// Whether code stands for the ruble (RUB, RUR, any case), which converts at 1.
bool IsRubleCode(std::string_view code);

// The record whose rate holds on day: the last record dated on or before it; null when none.
const SeriesRecord* RecordOnOrBefore(const std::vector<SeriesRecord>& records, DayNumber day);

// The rates of the days a table's payments need, loaded with as few requests as the rule allows:
// at most the two currency lists (the monthly one only for a code the daily one lacks), one
// series per currency from a little before its earliest payment to a little after its latest
// (a second, back to 1 July 1992, only when the first holds no record on or before the earliest),
// and one daily list per distinct day that falls after a currency's last record. Every failure of
// a load propagates; nothing is asked for codes that cannot name a currency nor for days outside
// the range.
class PaymentRates {
  public:
    PaymentRates(TNMHTTP& http, TXMLDocument& doc, const PaymentDays& payments, TDateTime today,
                 const std::string& ratesHost = kRatesHost);

    // The rate of code (as written) on day; the code and day must be among the payments.
    DayRate RateOn(std::string_view code, DayNumber day) const;

    // How many requests the load made.
    std::size_t Requests() const { return requests_; }

  private:
    struct Quoted {
        CurrencyItem currency;
        bool monthly = false;
        std::vector<SeriesRecord> records;
        std::set<DayNumber> notQuoted;  // days after the last record whose daily list lacks it
    };

    void ResolveCodes(TNMHTTP& http, TXMLDocument& doc, const PaymentDays& payments,
                      const std::string& ratesHost);
    void LoadSeriesOf(TNMHTTP& http, TXMLDocument& doc, Quoted& quoted,
                      const std::set<DayNumber>& days, const std::string& ratesHost);
    void CheckDailyLists(TNMHTTP& http, TXMLDocument& doc, const PaymentDays& payments,
                         const std::string& ratesHost);
    bool InRange(DayNumber day) const { return day >= first_ && day <= last_; }
    // Where the rule needs the daily list: after the last record of a currency set daily.
    static bool NeedsDailyList(const Quoted& quoted, DayNumber day);

    DayNumber first_;
    DayNumber last_;
    std::map<std::string, std::string> ids_;  // code (upper case) to the ID of its currency
    std::map<std::string, Quoted> quoted_;    // by ID, in the order series are asked for
    std::size_t requests_ = 0;
};

}  // namespace kursy
