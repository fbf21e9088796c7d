#include <gtest/gtest.h>

#include <string>

#include "platform/core/date_time.h"
#include "platform/http/http_errors.h"
#include "rates/daily_rates_request.h"
#include "tests/support/expected_request.h"
#include "tests/support/scripted_server.h"

namespace kursy {
namespace {

using test::DirectRequest;
using test::ProxiedRequest;
using test::Reply;
using test::ScriptedServer;

struct FetchCase {
    const char* name;
    bool viaProxy;  // else direct to ratesHost "127.0.0.1:<port>"
    std::string reply;
    std::string request;  // "<port>" stands for the server's port
    std::string body;
};

void PrintTo(const FetchCase& c, std::ostream* os) {
    *os << c.name;
}

// windows-1251 bytes go back as they came.
const std::string kDocument =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs><Name>\xC4\xEE\xEB\xEB\xE0\xF0"
    "</Name></ValCurs>";

const FetchCase kFetchCases[] = {
    {"ThroughProxy", true, "HTTP/1.0 200 OK\r\n\r\n" + kDocument,
     ProxiedRequest("http://www.cbr.ru/scripts/XML_daily.asp?date_req=21.06.2003", "www.cbr.ru"),
     kDocument},
    {"Direct", false, "HTTP/1.0 200 OK\r\n\r\n" + kDocument,
     DirectRequest("/scripts/XML_daily.asp?date_req=21.06.2003"), kDocument},
};

class Fetch : public testing::TestWithParam<FetchCase> {};

TEST_P(Fetch, AsksForTheDayAndReturnsTheBody) {
    const FetchCase& c = GetParam();
    ScriptedServer server({Reply().Send(c.reply)});
    const std::string port = std::to_string(server.Port());
    TNMHTTP http;
    if (c.viaProxy) {
        http.Proxy = "127.0.0.1";
        http.ProxyPort = server.Port();
    }
    // Left on by someone else: the request turns them off.
    http.InputFileMode = true;
    http.OutputFileMode = true;
    // The time of day does not count.
    TDateTime evening{EncodeDate(2003, 6, 21).Value + 0.75};

    AnsiString body = c.viaProxy ? FetchDailyRates(http, evening)
                                 : FetchDailyRates(http, evening, "127.0.0.1:" + port);

    EXPECT_EQ(body, c.body);
    EXPECT_FALSE(http.InputFileMode);
    EXPECT_FALSE(http.OutputFileMode);
    ASSERT_TRUE(server.WaitUntilDone());
    EXPECT_EQ(server.Requests(), std::vector<std::string>{c.request});
}

INSTANTIATE_TEST_SUITE_P(Days, Fetch, testing::ValuesIn(kFetchCases),
                         [](const testing::TestParamInfo<FetchCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(FetchFailure, Propagates) {
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = 0;
    EXPECT_THROW(FetchDailyRates(http, EncodeDate(2003, 6, 21)), ESocketError);
}

// The component returns normally for any final status; the request is what refuses an error.
TEST(FetchFailure, AnErrorStatusIsAFailureWhateverItsBody) {
    ScriptedServer server({Reply().Send("HTTP/1.0 404 Not Found\r\n\r\n" + kDocument)});
    TNMHTTP http;
    http.Proxy = "127.0.0.1";
    http.ProxyPort = server.Port();
    EXPECT_THROW(FetchDailyRates(http, EncodeDate(2003, 6, 21)), EErrorStatus);
    EXPECT_EQ(http.StatusCode, 404);
}

}  // namespace
}  // namespace kursy
