#include "rates/currency_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ansi_string.h"
#include "rates/daily_rates_document.h"
#include "tests/support/expected_request.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_server.h"

namespace kursy {
namespace {

using test::Fixture;
using test::ProxiedRequest;
using test::Reply;
using test::ScriptedServer;

const std::string kDaily =
    ProxiedRequest("http://www.cbr.ru/scripts/XML_valFull.asp?d=0", "www.cbr.ru");
const std::string kMonthly =
    ProxiedRequest("http://www.cbr.ru/scripts/XML_valFull.asp?d=1", "www.cbr.ru");

// A list in the bank's shape; each item {ID, Name (UTF-8), Nominal, ParentCode, ISO_Char_Code}.
std::string List(const std::vector<std::vector<std::string>>& items) {
    std::string body =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Valuta name=\"Foreign Currency Market "
        "Lib\">";
    for (const auto& item : items) {
        body += "<Item ID=\"" + item[0] + "\"><Name>" + Ansi(item[1]) +
                "</Name><EngName>e</EngName><Nominal>" + item[2] + "</Nominal><ParentCode>" +
                item[3] + "    </ParentCode><ISO_Num_Code>1</ISO_Num_Code><ISO_Char_Code>" +
                item[4] + "</ISO_Char_Code></Item>";
    }
    return body + "</Valuta>";
}

// Set monthly: the Armenian dram's item as the monthly list might hold it (made up).
const std::string kMonthlyList = List({{"R01060", "Армянский драм", "1000", "R01060", "AMD"}});

std::string Ok(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: application/xml\r\n\r\n" + body;
}

struct Resolution {
    const char* name;
    std::string code;
    std::vector<std::string> replies;  // d=0, then d=1
    std::string id;                    // empty: EUnknownCurrency
    std::string currencyName;          // UTF-8
    std::vector<std::string> requests;
};

void PrintTo(const Resolution& c, std::ostream* os) {
    *os << c.name;
}

const Resolution kResolutions[] = {
    {"LetterCodeOfTheDailyList",
     "USD",
     {Ok(Fixture("valfull_d0.xml"))},
     "R01235",
     "Доллар США",
     {kDaily}},
    {"LetterCodeInAnyCase",
     "uSd",
     {Ok(Fixture("valfull_d0.xml"))},
     "R01235",
     "Доллар США",
     {kDaily}},
    {"LetterCodeOfTheMonthlyList",
     "AMD",
     {Ok(Fixture("valfull_d0.xml")), Ok(kMonthlyList)},
     "R01060",
     "Армянский драм",
     {kDaily, kMonthly}},
    {"TwoItemsOfOneCodeGiveTheCurrencyItself",
     "dem",
     {Ok(Fixture("valfull_d0.xml"))},
     "R01510",
     "Немецкая марка",
     {kDaily}},
    {"TwoItemsOfOneCodeInEitherOrder",
     "DEM",
     {Ok(List({{"R01510A", "Марка 100", "100", "R01510", "DEM"},
               {"R01510", "Марка", "1", "R01510", "DEM"}}))},
     "R01510",
     "Марка",
     {kDaily}},
    {"OnlyAnItemOfAnotherNominal",
     "DEM",
     {Ok(List({{"R01510A", "Марка 100", "100", "R01510", "DEM"}}))},
     "R01510A",
     "Марка 100",
     {kDaily}},
    {"TheBanksIdAsGiven",
     "R01510A",
     {Ok(Fixture("valfull_d0.xml"))},
     "R01510A",
     "Немецкая марка",
     {kDaily}},
    {"TheBanksIdOfTheMonthlyList",
     "r01060",
     {Ok(Fixture("valfull_d0.xml")), Ok(kMonthlyList)},
     "R01060",
     "Армянский драм",
     {kDaily, kMonthly}},
    {"UnknownCode",
     "XXX",
     {Ok(Fixture("valfull_d0.xml")), Ok(kMonthlyList)},
     "",
     "",
     {kDaily, kMonthly}},
    {"UnknownId",
     "R99999",
     {Ok(Fixture("valfull_d0.xml")), Ok(kMonthlyList)},
     "",
     "",
     {kDaily, kMonthly}},
    // An item without a letter code names no letter code, not even an empty one.
    {"EmptyCode",
     "",
     {Ok(List({{"R01436", "Талон", "1", "R01436", ""}})), Ok(kMonthlyList)},
     "",
     "",
     {kDaily, kMonthly}},
};

class Resolve : public testing::TestWithParam<Resolution> {};

TEST_P(Resolve, DailyListFirstThenMonthly) {
    const Resolution& c = GetParam();
    std::vector<Reply> replies;
    replies.reserve(c.replies.size());
    for (const std::string& reply : c.replies) replies.push_back(Reply().Send(reply));
    ScriptedServer server(replies);
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    TXMLDocument doc;

    if (c.id.empty()) {
        EXPECT_THROW(ResolveCurrency(http, doc, c.code), EUnknownCurrency);
    } else {
        const CurrencyItem item = ResolveCurrency(http, doc, c.code);
        EXPECT_EQ(item.Id, c.id);
        EXPECT_EQ(item.Name, Ansi(c.currencyName));
    }
    ASSERT_TRUE(server.WaitUntilDone());
    EXPECT_EQ(server.Requests(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Codes, Resolve, testing::ValuesIn(kResolutions),
                         [](const testing::TestParamInfo<Resolution>& row) {
                             return std::string(row.param.name);
                         });

TEST(CurrencyList, ReadsEveryItemOfTheBanksList) {
    TXMLDocument doc;
    LoadRatesDocument(doc, Fixture("valfull_d0.xml"));
    const std::vector<CurrencyItem> items = ReadCurrencyList(doc);
    ASSERT_EQ(items.size(), 6u);
    const CurrencyItem& mark = items[4];
    EXPECT_EQ(mark.Id, "R01510A");
    EXPECT_EQ(mark.Name, Ansi("Немецкая марка"));
    EXPECT_EQ(mark.Nominal, "100");
    EXPECT_EQ(mark.ParentCode, "R01510");
    EXPECT_EQ(mark.CharCode, "DEM");
    EXPECT_EQ(items[5].Nominal, "100");
    EXPECT_EQ(items[5].CharCode, "JPY");
}

// The demo's nginx answers any day with daily_default_cp1251.xml and serves made-up series of its
// currencies: its lists name each of them, so kursy-cli --currency finds what the window shows.
TEST(CurrencyList, TheDemoListsNameEveryCurrencyOfTheDemoDay) {
    std::vector<CurrencyItem> lists;
    for (const char* file : {"valfull_d0_demo.xml", "valfull_d1.xml"}) {
        TXMLDocument list;
        LoadRatesDocument(list, Fixture(file));
        for (CurrencyItem& item : ReadCurrencyList(list)) lists.push_back(std::move(item));
    }
    TXMLDocument day;
    LoadRatesDocument(day, Fixture("daily_default_cp1251.xml"));
    ASSERT_GT(RateCount(day), 0);
    for (int i = 0; i < RateCount(day); ++i) {
        const AnsiString code = RateField(day, i, "CharCode");
        EXPECT_THAT(FindCurrency(lists, code),
                    testing::Optional(testing::Field(&CurrencyItem::Id, RateId(day, i))))
            << code;
    }
}

// Every ID of a list may go into the next request: what could steer it fails the list.
TEST(CurrencyList, ABrokenListFailsWhole) {
    const std::string kItem = "<Item ID=\"R01235\"><ISO_Char_Code>USD</ISO_Char_Code></Item>";
    const std::vector<std::string> broken = {
        "<Valuta>" + kItem + "<Item><ISO_Char_Code>EUR</ISO_Char_Code></Item></Valuta>",
        "<Valuta>" + kItem + "<Item ID=\"\"/></Valuta>",
        "<Valuta><Item ID=\"R01235&amp;VAL_NM_RQ=R01239\"/></Valuta>",
        "<Valuta><Item ID=\"R01235 HTTP/1.0\"/></Valuta>",
        "<Valuta><Item ID=\"R0" + std::string(40, '1') + "\"/></Valuta>",
        "<Valuta><Item ID=\"R01235\"/>text</Valuta>",
        "<Valuta><Valute ID=\"R01235\"/></Valuta>",
        "<html><body><p>Please wait</p></body></html>",
    };
    for (const std::string& body : broken) {
        TXMLDocument doc;
        LoadRatesDocument(doc, body);
        EXPECT_THROW(ReadCurrencyList(doc), ECurrencyListInvalid) << body;
    }
}

TEST(CurrencyList, AnErrorStatusFailsTheResolution) {
    ScriptedServer server({Reply().Send("HTTP/1.0 404 Not Found\r\n\r\n" + List({}))});
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    TXMLDocument doc;
    EXPECT_THROW(ResolveCurrency(http, doc, "USD"), EErrorStatus);
    ASSERT_TRUE(server.WaitUntilDone());
    EXPECT_EQ(server.Requests(), std::vector<std::string>{kDaily});
}

}  // namespace
}  // namespace kursy
