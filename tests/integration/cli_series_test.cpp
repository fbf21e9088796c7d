// kursy-cli --currency as a user runs it: the built binary beside a proxy.ini that names a
// scripted server on loopback, which plays the bank's lists and series.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/program_copy.h"
#include "tests/support/scripted_server.h"

namespace kursy {
namespace {

using test::Fixture;
using test::ProgramCopy;
using test::Reply;
using test::RunResult;
using test::ScriptedServer;
using testing::HasSubstr;
using testing::SizeIs;
using testing::StartsWith;

// What standard error must hold, and nothing else, after any failed load.
constexpr const char* kFailure = "Динамика курса не загружена!\n";
// The expected first lines: the full list (d=0), the monthly list (d=1), and the series for R01235
// from 1 to 4 September 2018 with dates written dd/mm/yyyy.
const std::string kListRequest = "GET http://www.cbr.ru/scripts/XML_valFull.asp?d=0 HTTP/1.0\r\n";
const std::string kMonthlyRequest =
    "GET http://www.cbr.ru/scripts/XML_valFull.asp?d=1 HTTP/1.0\r\n";
const std::string kSeriesRequest =
    "GET http://www.cbr.ru/scripts/XML_dynamic.asp?date_req1=01/09/2018&date_req2=04/09/2018"
    "&VAL_NM_RQ=R01235 HTTP/1.0\r\n";

Reply Ok(const std::string& fixture) {
    return Reply::Ok(Fixture(fixture));
}

// A copy of kursy-cli whose proxy.ini names a server that plays replies in turn.
struct Cli {
    // The server plays the replies in the given order, and proxy.ini is pointed at its loopback
    // port.
    explicit Cli(std::vector<Reply> replies) : server(std::move(replies)) {
        cli.UseLoopbackProxy(server.Port());
    }
    // LC_ALL defaults to the C locale, so the expected output does not depend on the machine's
    // locale.
    RunResult Run(const std::vector<std::string>& args, const std::string& locale = "C") {
        return cli.Run(args, {"LC_ALL=" + locale});
    }
    // The first line of each request.
    std::vector<std::string> RequestLines() const {
        std::vector<std::string> lines;
        for (const std::string& request : server.Requests()) {
            // Keeps everything up to and including the first CRLF, so the lines compare equal to
            // the request constants above.
            lines.push_back(request.substr(0, request.find("\r\n") + 2));
        }
        return lines;
    }

    // Declared before cli, so the server is built first and destroyed last.
    ScriptedServer server;
    ProgramCopy cli{KURSY_CLI};
};

TEST(KursyCliSeries, PrintsTheBanksRecordsUnderTheTitle) {
    Cli c({Ok("valfull_d0.xml"), Ok("dynamic_R01235_2018-09-01_2018-09-04.xml")});
    // --from in dd.mm.yyyy form and --to in ISO form are both accepted.
    RunResult r = c.Run({"--currency", "usd", "--from", "01.09.2018", "--to", "2018-09-04"});

    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Динамика курса: Доллар США (USD), 01.09.2018 — 04.09.2018\n"
              "Дата\tЕдиниц\tКурс\n"
              "01.09.2018\t1\t68,0447\n"
              "04.09.2018\t1\t67,7443\n");
    // The list is fetched first to find the currency, then the series, and nothing else.
    EXPECT_EQ(c.RequestLines(), (std::vector<std::string>{kListRequest, kSeriesRequest}));
}

TEST(KursyCliSeries, JsonHoldsTheTextsAndTheUnitRates) {
    Cli c({Ok("valfull_d0.xml"), Ok("dynamic_R01820_2018-09-01_2018-09-04.xml")});
    RunResult r =
        c.Run({"--currency=JPY", "--from=2018-09-01", "--to=2018-09-04", "--format", "json"});

    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["currency"],
              nlohmann::json::parse(R"({"id": "R01820", "code": "JPY", "name": "Японская иена"})"));
    EXPECT_EQ(json["from"], "2018-09-01");
    EXPECT_EQ(json["to"], "2018-09-04");
    EXPECT_EQ(json["records"][0], nlohmann::json::parse(R"({"date": "2018-09-01", "Nominal": "100",
                "Value": "61,4704", "nominal": 100, "value": 61.4704, "unit_rate": 0.614704})"));
    EXPECT_THAT(json["records"], SizeIs(2));
}

// The series is asked for with the bank's own ID, even when the user typed it.
TEST(KursyCliSeries, TheBanksIdIsUsedAsGiven) {
    Cli c({Ok("valfull_d0.xml"), Ok("dynamic_R01235_2018-09-02_2018-09-03_empty.xml")});
    RunResult r = c.Run({"--currency", "R01235", "--from", "02.09.2018", "--to", "03.09.2018"});

    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Динамика курса: Доллар США (USD), 02.09.2018 — 03.09.2018\n"
              "Дата\tЕдиниц\tКурс\n");
    ASSERT_THAT(c.RequestLines(), SizeIs(2));
    // An empty series still prints the title and the column line.
    EXPECT_THAT(c.RequestLines()[1], HasSubstr("&VAL_NM_RQ=R01235 HTTP/1.0"));
}

TEST(KursyCliSeries, AnUnknownCodeIsAUsageErrorAndNoSeriesIsAsked) {
    Cli c({Ok("valfull_d0.xml"), Reply::Ok("<Valuta/>")});
    RunResult r = c.Run({"--currency", "XYZ"});

    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // When the code is not in the full list the monthly list is asked too; when neither names it
    // the exit status is 2 and no series is requested.
    EXPECT_THAT(r.err, StartsWith("kursy-cli: no list of the bank names the currency 'XYZ'\n"));
    EXPECT_EQ(c.RequestLines(), (std::vector<std::string>{kListRequest, kMonthlyRequest}));
}

// A failed load of either document: the one message, nothing on standard output.
struct Failure {
    const char* name;
    std::vector<Reply> replies;
};

void PrintTo(const Failure& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Failure> Failures() {
    // ListNotFound puts a valid list under a 404 status, so the status alone must fail the load;
    // SeriesOfAnotherCurrency answers a USD request with R01820's series; SeriesCutShort stops
    // after 300 bytes of the body.
    return {
        {"ListNotFound",
         {Reply().Send("HTTP/1.0 404 Not Found\r\n\r\n" + Fixture("valfull_d0.xml"))}},
        {"ListIsAWebPage", {Reply::Ok(Fixture("not_found.html"))}},
        {"SeriesNotFound",
         {Ok("valfull_d0.xml"), Reply().Send("HTTP/1.0 404 Not Found\r\n\r\n" +
                                             Fixture("dynamic_R01235_2018-09-01_2018-09-04.xml"))}},
        {"SeriesOfAnotherCurrency",
         {Ok("valfull_d0.xml"), Ok("dynamic_R01820_2018-09-01_2018-09-04.xml")}},
        {"SeriesCutShort",
         {Ok("valfull_d0.xml"),
          Reply().Send("HTTP/1.0 200 OK\r\n\r\n" +
                       Fixture("dynamic_R01235_2018-09-01_2018-09-04.xml").substr(0, 300))}},
        {"SeriesConnectionReset", {Ok("valfull_d0.xml"), Reply().Reset()}},
    };
}

class KursyCliSeriesFailure : public testing::TestWithParam<Failure> {};

TEST_P(KursyCliSeriesFailure, PrintsTheMessageAloneAndExitsOne) {
    for (const char* format : {"tsv", "json"}) {
        // A new server each round, since each reply is played only once.
        Cli c(GetParam().replies);
        RunResult r = c.Run({"--currency", "USD", "--from", "2018-09-01", "--to", "2018-09-04",
                             "--format", format});

        EXPECT_EQ(r.status, 1) << format;
        EXPECT_EQ(r.out, "") << format;
        EXPECT_EQ(r.err, kFailure) << format;
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, KursyCliSeriesFailure, testing::ValuesIn(Failures()),
                         [](const testing::TestParamInfo<Failure>& row) {
                             return std::string(row.param.name);
                         });

// Days outside 1 July 1992 .. tomorrow, or a range that ends before it begins: the bank is asked
// nothing.
TEST(KursyCliSeries, ABadRangeIsAUsageErrorAndNothingIsAsked) {
    // Each argument list is refused before any connection: days outside the range, a range that
    // ends before it begins, a day that does not exist, a positional DATE beside --currency, and a
    // code with a space.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--currency", "USD", "--from", "1992-06-30", "--to", "1992-07-10"},
             {"--currency", "USD", "--to", "2999-01-01"},
             {"--currency", "USD", "--from", "2018-09-05", "--to", "2018-09-04"},
             {"--currency", "USD", "--from", "31.02.2018"},
             {"--currency", "USD", "01.09.2018"},
             {"--currency", "US D"}}) {
        // No replies, so any request would show up as a connection below.
        Cli c({});
        RunResult r = c.Run(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_THAT(r.err, StartsWith("kursy-cli: "));
        EXPECT_EQ(c.server.Connections(), 0u) << args.back();
    }
}

}  // namespace
}  // namespace kursy
