/*
 * Checks PaymentRates, which while it is being built asks through an HTTP proxy for every document
 * it needs to cover the payment days given per currency, and afterwards answers RateOn from what
 * it holds. Each test points TNMHTTP at a ScriptedServer that serves its replies in order. The
 * scripted reply list is therefore also the expected request plan, and Requests() must equal its
 * length. The tests expect this request order: the d=0 list, then the d=1 list when AMD is asked,
 * then one XML_dynamic series per currency, then a second series back to 1992 when one is needed,
 * then daily lists by date. kToday fixes the upper end of every range.
 */
#include "rates/payment_rates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/date_time.h"
#include "tests/support/expected_request.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_server.h"
#include "tests/support/series_document_builder.h"

namespace kursy {
namespace {

using test::Fixture;
using test::ProxiedRequest;
using test::Reply;
using test::ScriptedServer;
using test::SeriesDocument;
using test::SeriesRow;

// Wraps a body in a bare HTTP/1.0 200 reply with an XML content type; every scripted reply in this
// file goes through it.
std::string Ok(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: application/xml\r\n\r\n" + body;
}

// Builds the proxied request text the scripted server is expected to record for a bank script
// path, for comparison with server.Requests().
std::string Url(const std::string& path) {
    return ProxiedRequest("http://www.cbr.ru/scripts/" + path, "www.cbr.ru");
}

// A daily list naming the currencies of these IDs (and their codes).
std::string DailyList(const std::vector<std::pair<std::string, std::string>>& items) {
    // Every Valute carries the same NumCode, Nominal, Name and Value. Only ID and CharCode vary,
    // because these tests only look at whether the list names a currency.
    std::string body = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs Date=\"x\">";
    for (const auto& [id, code] : items) {
        body.append("<Valute ID=\"").append(id).append("\"><NumCode>1</NumCode><CharCode>");
        body.append(code).append(
            "</CharCode><Nominal>1</Nominal><Name>n</Name><Value>1,0</Value></Valute>");
    }
    return body + "</ValCurs>";
}

// Turns a calendar date into the DayNumber used both as a payment day and for comparing record
// days.
DayNumber Day(int year, int month, int day) {
    return DayOf(EncodeDate(year, month, day));
}

// Fixes "today" so request ranges are repeatable: a series range ends no later than the day after
// it, 21.01.2026 here.
const TDateTime kToday = EncodeDate(2026, 1, 20);

// One payment in USD (set daily) or AMD (set monthly), the series the bank gives for the range
// the rule asks, and what holds on the day.
struct DayCase {
    const char* name;
    const char* code;
    DayNumber day;
    std::vector<std::vector<SeriesRow>> series;  // the records of each series asked for
    // The daily list asked for the day, when the rule needs one: whether it names the currency.
    std::optional<bool> listNames;
    const char* recordUsed;  // the Date of the record that holds; nullptr: none
    // Stays None whenever recordUsed names a record; otherwise it says why no rate holds.
    NoRateReason reason = NoRateReason::None;
};

// gtest prints parameters through this, so a failing case shows only its name.
void PrintTo(const DayCase& c, std::ostream* os) {
    *os << c.name;
}

class RuleOfTheDay : public testing::TestWithParam<DayCase> {};

TEST_P(RuleOfTheDay, TakesTheLastRecordOnOrBeforeTheDay) {
    const DayCase& c = GetParam();
    // The code decides two things: the ID under which the series are scripted, and whether the d=1
    // list is scripted as the second reply.
    const bool monthly = std::string(c.code) == "AMD";
    const std::string id = monthly ? "R01060" : "R01235";
    std::vector<Reply> replies = {Reply().Send(Ok(Fixture("valfull_d0.xml")))};
    if (monthly) replies.push_back(Reply().Send(Ok(Fixture("valfull_d1.xml"))));
    // One reply per series the case expects. The first covers the range around the day; a second
    // is asked only when the first holds no record on or before the day.
    for (const std::vector<SeriesRow>& records : c.series) {
        replies.push_back(Reply().Send(Ok(SeriesDocument(id, "x", "x", records))));
    }
    // A daily list is scripted only for cases that expect one. When listNames is false the list
    // names another currency's ID, so the asked one is absent but the list is still well formed.
    if (c.listNames) {
        replies.push_back(Reply().Send(Ok(DailyList(
            *c.listNames ? std::vector<std::pair<std::string, std::string>>{{id, c.code}}
                         : std::vector<std::pair<std::string, std::string>>{{"R01239", "EUR"}}))));
    }
    ScriptedServer server(replies);
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    TXMLDocument doc;
    const PaymentRates rates(http, doc, {{c.code, {c.day}}}, kToday);
    // All requests are made during construction, so this count must match the scripted replies
    // exactly. An extra or missing request fails here, before RateOn is reached.
    EXPECT_EQ(rates.Requests(), replies.size());

    const DayRate rate = rates.RateOn(c.code, c.day);
    EXPECT_EQ(rate.reason, c.reason);
    if (c.recordUsed != nullptr) {
        ASSERT_NE(rate.record, nullptr);
        // Formats the record's day as dd.mm.yyyy to compare with the case's Date text; 16 bytes
        // hold the 10 characters and the terminator.
        const DateParts parts = DecodeDate(rate.record->Day);
        char text[16];
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", parts.Day, parts.Month, parts.Year);
        EXPECT_STREQ(text, c.recordUsed);
    } else {
        EXPECT_EQ(rate.record, nullptr);
    }
}

// Records are Date, Nominal and Value texts with comma decimals. Nothing is dated between Saturday
// 15.11 and Tuesday 18.11, so the Saturday record is the one that holds on Sunday and Monday.
const SeriesRow kFri{"14.11.2025", "1", "80,0000"};
const SeriesRow kSat{"15.11.2025", "1", "81,0000"};
const SeriesRow kTue{"18.11.2025", "1", "82,0000"};

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleOfTheDay,
    testing::Values(
        DayCase{"SaturdayRecordOnSunday",
                "USD",
                Day(2025, 11, 16),
                {{kFri, kSat, kTue}},
                std::nullopt,
                "15.11.2025"},
        DayCase{"SaturdayRecordOnMonday",
                "USD",
                Day(2025, 11, 17),
                {{kFri, kSat, kTue}},
                std::nullopt,
                "15.11.2025"},
        DayCase{"RecordOnTheDayItself",
                "USD",
                Day(2025, 11, 18),
                {{kFri, kSat, kTue}},
                std::nullopt,
                "18.11.2025"},
        DayCase{"NewYearBreak",
                "USD",
                Day(2026, 1, 5),
                {{{"31.12.2025", "1", "78,2300"}, {"13.01.2026", "1", "79,0000"}}},
                std::nullopt,
                "31.12.2025"},
        // The last record on the day itself needs no list: the rate was set for that day.
        DayCase{"LastRecordOnTheDay",
                "USD",
                Day(2025, 11, 15),
                {{kFri, kSat}},
                std::nullopt,
                "15.11.2025"},
        DayCase{"AfterTheLastRecordListNamesIt",
                "USD",
                Day(2025, 11, 17),
                {{kFri, kSat}},
                true,
                "15.11.2025"},
        DayCase{"AfterTheLastRecordListLacksIt",
                "USD",
                Day(2025, 11, 17),
                {{kFri, kSat}},
                false,
                nullptr,
                NoRateReason::NotQuoted},
        DayCase{"MonthlyWithinThirtyOneDays",
                "AMD",
                Day(2025, 12, 3),
                {{{"02.11.2025", "1000", "21,0000"}}},
                std::nullopt,
                "02.11.2025"},
        // The record lies before the first series' range: the second finds it.
        DayCase{"MonthlyPastThirtyOneDays",
                "AMD",
                Day(2025, 12, 4),
                {{}, {{"02.11.2025", "1000", "21,0000"}}},
                std::nullopt,
                nullptr,
                NoRateReason::NotQuoted},
        DayCase{"BeforeTheFirstRecord",
                "USD",
                Day(2025, 11, 13),
                {{kFri}, {}},
                std::nullopt,
                nullptr,
                NoRateReason::NoRecord}));

// Days 16.11 and 18.11 share one series from 16.10.2025, 31 days before the first day, to
// 02.12.2025, 14 days after the last. Only 18.11 finds a record there. So one more series runs
// from 01.07.1992 to 15.10.2025, the day before the first range, and 16.11 takes the 2018 record
// from it.
TEST(RuleOfTheDayBounds, BeforeTheFirstRecordAsksBackTo1992Once) {
    const std::string id = "R01235";
    ScriptedServer server({
        Reply().Send(Ok(Fixture("valfull_d0.xml"))),
        Reply().Send(Ok(SeriesDocument(id, "x", "x", {kTue}))),
        Reply().Send(Ok(SeriesDocument(id, "x", "x", {{"01.09.2018", "1", "68,0447"}}))),
    });
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    TXMLDocument doc;
    // Currency keys match in any letter case: the payments say usd, and RateOn answers for both
    // USD and usd.
    const PaymentRates rates(http, doc, {{"usd", {Day(2025, 11, 16), Day(2025, 11, 18)}}}, kToday);
    // Waits until every scripted reply has been served before reading the server's request log.
    ASSERT_TRUE(server.WaitUntilDone());
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{
                  Url("XML_valFull.asp?d=0"),
                  Url("XML_dynamic.asp?date_req1=16/10/2025&date_req2=02/12/2025&VAL_NM_RQ=R01235"),
                  Url("XML_dynamic.asp?date_req1=01/07/1992&date_req2=15/10/2025&VAL_NM_RQ=R01235"),
              }));
    EXPECT_EQ(DayOf(rates.RateOn("USD", Day(2025, 11, 16)).record->Day), Day(2018, 9, 1));
    EXPECT_EQ(DayOf(rates.RateOn("usd", Day(2025, 11, 18)).record->Day), Day(2025, 11, 18));
}

TEST(RuleOfTheDayBounds, NoRecordAtAllAndOutsideTheRangeAskNothingMore) {
    ScriptedServer server({
        Reply().Send(Ok(Fixture("valfull_d0.xml"))),
        Reply().Send(Ok(SeriesDocument("R01235", "x", "x", {}))),
        Reply().Send(Ok(SeriesDocument("R01235", "x", "x", {}))),
    });
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    TXMLDocument doc;
    // The day before 01.07.1992, the earliest day any series is asked from.
    const DayNumber early = Day(1992, 6, 30);
    // The range ends at today plus one, so tomorrow is inside it and gives NoRecord, while the day
    // after gives OutsideRange.
    const DayNumber late = DayOf(kToday) + 2;
    const DayNumber tomorrow = DayOf(kToday) + 1;
    const PaymentRates rates(
        http, doc, {{"USD", {early, Day(2000, 1, 1), tomorrow, late}}, {"RUR", {early}}}, kToday);
    // Three requests: the d=0 list, one empty series, and the one back to 1992. Days outside the
    // range and RUR add none.
    EXPECT_EQ(rates.Requests(), 3U);
    EXPECT_EQ(rates.RateOn("USD", early).reason, NoRateReason::OutsideRange);
    EXPECT_EQ(rates.RateOn("USD", late).reason, NoRateReason::OutsideRange);
    EXPECT_EQ(rates.RateOn("USD", Day(2000, 1, 1)).reason, NoRateReason::NoRecord);
    EXPECT_EQ(rates.RateOn("USD", tomorrow).reason, NoRateReason::NoRecord);
    // RUR needs no rate: the answer is flagged as rubles, even for a day outside the range.
    EXPECT_TRUE(rates.RateOn("RUR", early).rubles);
}

// Many payments in few currencies: the lists once each, a series per currency, and a daily list
// per distinct late day, shared by the currencies that need it.
TEST(RequestPlan, ManyRowsFewCurrencies) {
    const std::string d0 = Fixture("valfull_d0.xml");
    // USD's last record is 15.01 and JPY's is 14.01. The days after those need daily lists: 16 and
    // 17 for USD, 15 to 17 for JPY, which comes to three lists, each asked once.
    const std::vector<SeriesRow> usd = {{"14.01.2026", "1", "78,0000"},
                                        {"15.01.2026", "1", "78,1"}};
    const std::vector<SeriesRow> jpy = {{"14.01.2026", "100", "50,0000"}};
    ScriptedServer server({
        Reply().Send(Ok(d0)),
        Reply().Send(Ok(Fixture("valfull_d1.xml"))),
        Reply().Send(Ok(SeriesDocument("R01060", "x", "x", {{"01.01.2026", "1000", "21,0"}}))),
        Reply().Send(Ok(SeriesDocument("R01235", "x", "x", usd))),
        Reply().Send(Ok(SeriesDocument("R01820", "x", "x", jpy))),
        Reply().Send(Ok(DailyList({{"R01235", "USD"}}))),
        Reply().Send(Ok(DailyList({{"R01235", "USD"}}))),
        Reply().Send(Ok(DailyList({{"R01235", "USD"}, {"R01820", "JPY"}}))),
    });
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    TXMLDocument doc;
    PaymentDays payments;
    // USD, usd and R01235 all name one currency, so their days share a single series.
    for (DayNumber day = Day(2026, 1, 14); day <= Day(2026, 1, 17); ++day) {
        payments["USD"].insert(day);
        payments["usd"].insert(day);
        payments["R01235"].insert(day);
        payments["JPY"].insert(day);
    }
    // Of these, only AMD adds requests: XYZ and U$D are unknown, and RUB needs no rate.
    payments["AMD"] = {Day(2026, 1, 10)};
    payments["XYZ"] = {Day(2026, 1, 10)};
    payments["RUB"] = {Day(2026, 1, 10)};
    payments["U$D"] = {Day(2026, 1, 10)};
    const PaymentRates rates(http, doc, payments, kToday);
    ASSERT_TRUE(server.WaitUntilDone());
    // Series are expected in ascending ID order, each starting 31 days before its first day: 14.01
    // gives 14.12.2025, and 10.01 gives 10.12.2025. Each ends at 21.01.2026, since 14 days past
    // 17.01 would be later than today plus one.
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{
                  Url("XML_valFull.asp?d=0"),
                  Url("XML_valFull.asp?d=1"),
                  Url("XML_dynamic.asp?date_req1=10/12/2025&date_req2=21/01/2026&VAL_NM_RQ=R01060"),
                  Url("XML_dynamic.asp?date_req1=14/12/2025&date_req2=21/01/2026&VAL_NM_RQ=R01235"),
                  Url("XML_dynamic.asp?date_req1=14/12/2025&date_req2=21/01/2026&VAL_NM_RQ=R01820"),
                  Url("XML_daily.asp?date_req=15.01.2026"),
                  Url("XML_daily.asp?date_req=16.01.2026"),
                  Url("XML_daily.asp?date_req=17.01.2026"),
              }));
    EXPECT_EQ(rates.Requests(), 8U);
    EXPECT_EQ(rates.RateOn("USD", Day(2026, 1, 16)).reason, NoRateReason::None);
    EXPECT_EQ(rates.RateOn("R01235", Day(2026, 1, 17)).record->ValueText, "78,1");
    // The 15.01 list names only USD, so JPY is not quoted that day. The 17.01 list names both, so
    // JPY's 14.01 record holds.
    EXPECT_EQ(rates.RateOn("JPY", Day(2026, 1, 15)).reason, NoRateReason::NotQuoted);
    EXPECT_EQ(rates.RateOn("JPY", Day(2026, 1, 17)).record->ValueText, "50,0000");
    // AMD's 01.01 record is nine days old on 10.01, well within the 31 days a monthly rate holds.
    EXPECT_EQ(rates.RateOn("AMD", Day(2026, 1, 10)).record->NominalText, "1000");
    EXPECT_EQ(rates.RateOn("XYZ", Day(2026, 1, 10)).reason, NoRateReason::UnknownCurrency);
    EXPECT_EQ(rates.RateOn("U$D", Day(2026, 1, 10)).reason, NoRateReason::UnknownCurrency);
}

}  // namespace
}  // namespace kursy
