#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/http/http_client.h"
#include "tests/support/expected_request.h"
#include "tests/support/scripted_server.h"

namespace kursy {
namespace {

using namespace std::chrono_literals;
using test::DirectRequest;
using test::Reply;
using test::ScriptedServer;

// A second load started from inside the wait, as a second double-click does.
TEST(Reentry, ASecondGetFromTheWaitFailsAtOnceAndTheFirstGoesOn) {
    ScriptedServer other({Reply::Ok("other")});
    ScriptedServer server({
        Reply().Send("HTTP/1.0 302 Found\r\nLocation: /slow\r\nSet-Cookie: s=1\r\n\r\n"),
        Reply().Send("HTTP/1.0 200 OK\r\n\r\nfirst ").Pause(200ms).Send("half"),
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());

    TNMHTTP http;
    http.Limits.slice = 5ms;
    int waits = 0;
    int refused = 0;
    http.OnWait = [&] {
        ++waits;
        // Once, while the second exchange is under way.
        if (refused > 0 || server.Connections() < 2) return;
        const std::string body = http.Body;
        const std::string header = http.Header;
        EXPECT_THROW(http.Get("http://127.0.0.1:" + std::to_string(other.Port()) + "/x"),
                     EClientBusy);
        ++refused;
        EXPECT_EQ(http.Body, body);
        EXPECT_EQ(http.Header, header);
    };

    http.Get(base + "/start");

    EXPECT_EQ(refused, 1);
    EXPECT_GT(waits, 1);
    EXPECT_EQ(http.Body, "first half");
    EXPECT_EQ(http.Header, "HTTP/1.0 200 OK\r\n\r\n");
    ASSERT_TRUE(server.WaitUntilDone());
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{DirectRequest("/start"), DirectRequest("/slow", "s=1")}));
    EXPECT_EQ(other.Connections(), 0u);
}

// A hook that fails ends the GET with its exception; the component is idle afterwards.
TEST(Reentry, AFailingHookEndsTheGetAndLeavesTheComponentReady) {
    ScriptedServer server(
        {Reply().Pause(100ms).Send("HTTP/1.0 200 OK\r\n\r\nlate"), Reply::Ok("again")});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    TNMHTTP http;
    http.Limits.slice = 5ms;
    http.OnWait = [] { throw std::runtime_error("closing"); };
    EXPECT_THROW(http.Get(url), std::runtime_error);

    http.OnWait = nullptr;
    http.Get(url);
    EXPECT_EQ(http.Body, "again");
}

// A box shown from inside the wait can stay open longer than the silence limit, or than the
// bound of the whole exchange; the answer that came meanwhile still completes the request.
struct HoldCase {
    const char* name;
    std::chrono::milliseconds silence;
    std::chrono::milliseconds exchange;
};

class HookHoldsOn : public testing::TestWithParam<HoldCase> {};

TEST_P(HookHoldsOn, PastALimitIsNoFaultOfThePeers) {
    ScriptedServer server({Reply().Pause(50ms).Send("HTTP/1.0 200 OK\r\n\r\nrates")});
    TNMHTTP http;
    http.Limits.slice = 5ms;
    http.Limits.silence = GetParam().silence;
    http.Limits.exchange = GetParam().exchange;
    bool held = false;
    http.OnWait = [&] {
        if (held) return;
        held = true;
        std::this_thread::sleep_for(400ms);
    };

    http.Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/");

    EXPECT_TRUE(held);
    EXPECT_EQ(http.Body, "rates");
}

INSTANTIATE_TEST_SUITE_P(Limits, HookHoldsOn,
                         testing::Values(HoldCase{"Silence", 200ms, 120s},
                                         HoldCase{"WholeExchange", 5s, 200ms}),
                         [](const testing::TestParamInfo<HoldCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace kursy
