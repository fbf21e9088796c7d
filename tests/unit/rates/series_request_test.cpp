/*
 * Checks FetchSeries and LoadSeries against ScriptedServer, a local server that replies with
 * scripted bytes and records the requests it gets. FetchSeries asks for a dynamic series by ID,
 * with both days written day-first with slashes. It sends either through the configured proxy with
 * a full URL or directly to a given host, and returns the body. LoadSeries fetches and then reads
 * the body into a Series. An error status throws EErrorStatus whatever the body holds. An ID that
 * is not only letters and digits throws ESeriesInvalid before any connection is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/date_time.h"
#include "rates/series_load.h"
#include "rates/series_request.h"
#include "tests/support/expected_request.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_server.h"

namespace kursy {
namespace {

using test::DirectRequest;
using test::Fixture;
using test::ProxiedRequest;
using test::Reply;
using test::ScriptedServer;

struct SeriesFetch {
    const char* name;
    bool viaProxy;  // else direct to ratesHost "127.0.0.1:<port>"
    const char* id;
    TDateTime from;
    TDateTime to;
    // The raw request the server must record, built by DirectRequest or ProxiedRequest.
    std::string request;
};

void PrintTo(const SeriesFetch& c, std::ostream* os) {
    *os << c.name;
}

const SeriesFetch kFetches[] = {
    {"ThroughProxy", true, "R01235", EncodeDate(2018, 9, 1), EncodeDate(2018, 9, 4),
     ProxiedRequest("http://www.cbr.ru/scripts/XML_dynamic.asp?date_req1=01/09/2018&date_req2=04/"
                    "09/2018&VAL_NM_RQ=R01235",
                    "www.cbr.ru")},
    {"Direct", false, "R01820", EncodeDate(1992, 7, 1), EncodeDate(2026, 12, 31),
     DirectRequest(
         "/scripts/XML_dynamic.asp?date_req1=01/07/1992&date_req2=31/12/2026&VAL_NM_RQ=R01820")},
    // The time of day does not count; an ID ending in a letter goes as it is.
    {"EveningsAndALetter", true, "R01510A", TDateTime{EncodeDate(1999, 1, 31).Value + 0.75},
     TDateTime{EncodeDate(2001, 12, 9).Value + 0.99},
     ProxiedRequest("http://www.cbr.ru/scripts/XML_dynamic.asp?date_req1=31/01/1999&date_req2=09/"
                    "12/2001&VAL_NM_RQ=R01510A",
                    "www.cbr.ru")},
};

class FetchSeriesBytes : public testing::TestWithParam<SeriesFetch> {};

TEST_P(FetchSeriesBytes, AsksForTheRangeDayFirstWithSlashes) {
    const SeriesFetch& c = GetParam();
    const std::string body = Fixture("dynamic_R01235_2018-09-01_2018-09-04.xml");
    // One scripted reply: a status line, an empty header block and the fixture body.
    ScriptedServer server({Reply().Send("HTTP/1.0 200 OK\r\n\r\n" + body)});
    TNMHTTP http;
    if (c.viaProxy) {
        http.Proxy = "127.0.0.1";
        http.ProxyPort = server.Port();
    }
    http.OutputFileMode = true;
    const AnsiString got = c.viaProxy ? FetchSeries(http, c.id, c.from, c.to)
                                      : FetchSeries(http, c.id, c.from, c.to,
                                                    "127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_EQ(got, body);
    EXPECT_FALSE(http.OutputFileMode);
    // Waiting first means every request is recorded before the list is compared; exactly one
    // request is expected.
    ASSERT_TRUE(server.WaitUntilDone());
    EXPECT_EQ(server.Requests(), std::vector<std::string>{c.request});
}

INSTANTIATE_TEST_SUITE_P(Ranges, FetchSeriesBytes, testing::ValuesIn(kFetches),
                         [](const testing::TestParamInfo<SeriesFetch>& row) {
                             return std::string(row.param.name);
                         });

// The 404 reply carries a valid series body, yet LoadSeries still throws, and the status code
// stays on http for the caller.
TEST(FetchSeriesFailure, AnErrorStatusFailsWhateverItsBody) {
    ScriptedServer server({Reply().Send("HTTP/1.0 404 Not Found\r\n\r\n" +
                                        Fixture("dynamic_R01235_2018-09-01_2018-09-04.xml"))});
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    TXMLDocument doc;
    EXPECT_THROW(LoadSeries(http, doc, "R01235", EncodeDate(2018, 9, 1), EncodeDate(2018, 9, 4)),
                 EErrorStatus);
    EXPECT_EQ(http.StatusCode, 404);
}

// An ID is only ever letters and digits: anything else is never sent.
TEST(FetchSeriesFailure, AnIdThatWouldSteerTheRequestIsNotSent) {
    // A server with no replies; the zero connection count at the end shows each ID was refused
    // before any connection was made.
    ScriptedServer server({});
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    for (const char* id : {"", "R01235&VAL_NM_RQ=R01239", "R01235 HTTP/1.0", "R01235#", "R0%31",
                           "R01235\r\nHost: x"}) {
        EXPECT_THROW(FetchSeries(http, id, EncodeDate(2018, 9, 1), EncodeDate(2018, 9, 4)),
                     ESeriesInvalid)
            << id;
    }
    EXPECT_EQ(server.Connections(), 0u);
}

TEST(LoadSeries, ReadsWhatTheBankAnswered) {
    ScriptedServer server({Reply().Send("HTTP/1.0 200 OK\r\n\r\n" +
                                        Fixture("dynamic_R01820_2018-09-01_2018-09-04.xml"))});
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    TXMLDocument doc;
    const Series series =
        LoadSeries(http, doc, "R01820", EncodeDate(2018, 9, 1), EncodeDate(2018, 9, 4));
    ASSERT_EQ(series.Records.size(), 2u);
    EXPECT_EQ(series.Records[1].NominalText, "100");
    // The fixture's nominal is 100, so the unit rate is the value divided by 100.
    EXPECT_EQ(series.Records[1].UnitRate, 0.610172);
}

}  // namespace
}  // namespace kursy
