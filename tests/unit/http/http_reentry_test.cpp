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

// Abort from inside the wait ends the exchange at once, whatever the peer does: the connection is
// closed (the server sees it) and the component takes the next Get as if nothing had happened.
struct AbortCase {
    const char* name;
    Reply reply;
};

class AbortFromTheWait : public testing::TestWithParam<AbortCase> {};

TEST_P(AbortFromTheWait, ClosesTheConnectionAndLeavesTheComponentReady) {
    ScriptedServer server({GetParam().reply, Reply::Ok("next")});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    TNMHTTP http;
    http.Limits.slice = 5ms;
    int waits = 0;
    http.OnWait = [&] {
        if (++waits == 10) http.Abort();
    };
    const auto begun = std::chrono::steady_clock::now();

    EXPECT_THROW(http.Get(url), EAborted);

    EXPECT_LT(std::chrono::steady_clock::now() - begun, 2s);
    EXPECT_EQ(waits, 10);
    EXPECT_FALSE(http.Busy());
    http.OnWait = nullptr;
    http.Get(url);
    EXPECT_EQ(http.Body, "next");
    ASSERT_TRUE(server.WaitUntilDone());
    EXPECT_EQ(server.Connections(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Peers, AbortFromTheWait,
    testing::Values(AbortCase{"Silent", Reply().Hold()},
                    AbortCase{"SilentAfterTheHeader",
                              Reply().Send("HTTP/1.0 200 OK\r\n\r\n").Hold()},
                    AbortCase{"Dripping", Reply().SendInPieces("HTTP/1.0 200 OK\r\n\r\n" +
                                                                   std::string(100000, 'x'),
                                                               {1}, 1ms)}),
    [](const testing::TestParamInfo<AbortCase>& row) { return std::string(row.param.name); });

// Asked from a wait nested deeper than the GET's own (another load's, run inside this one's), the
// connection closes before that wait returns.
TEST(Abort, ClosesTheConnectionBeforeItsOwnWaitRegainsControl) {
    ScriptedServer server({Reply().Hold()});
    TNMHTTP http;
    http.Limits.slice = 5ms;
    bool closedInTheHook = false;
    http.OnWait = [&] {
        if (server.Connections() == 0 || closedInTheHook) return;
        http.Abort();
        closedInTheHook = server.WaitUntilDone(2s);
    };

    EXPECT_THROW(http.Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/"), EAborted);
    EXPECT_TRUE(closedInTheHook);
}

// Ended while a redirect comes in, the GET makes no further exchange.
TEST(Abort, EndsTheGetWithNoFurtherExchange) {
    ScriptedServer server(
        {Reply().Send("HTTP/1.0 302 Found\r\n").Pause(100ms).Send("Location: /next\r\n\r\n"),
         Reply::Ok("next")});
    TNMHTTP http;
    http.Limits.slice = 5ms;
    http.OnWait = [&] { http.Abort(); };

    EXPECT_THROW(http.Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/"), EAborted);

    EXPECT_EQ(server.Connections(), 1u);
}

// Asked while no GET runs, or by a nested GET's refusal, Abort ends nothing later.
TEST(Abort, WhileIdleEndsNoLaterGet) {
    ScriptedServer server({Reply::Ok("rates")});
    TNMHTTP http;
    http.Abort();
    http.Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
    EXPECT_EQ(http.Body, "rates");
}

// One load's requests share one budget of exchanges; Gets outside a budget have one each, and a
// budget opened inside another's wait counts apart.
TEST(LoadBudget, TheGetsOfALoadShareItsExchanges) {
    const Reply redirect = Reply().Send("HTTP/1.0 302 Found\r\nLocation: /b\r\n\r\n");
    ScriptedServer server(
        {redirect, Reply::Ok("a"), redirect, Reply::Ok("b"), redirect, Reply::Ok("c"), redirect});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/a";
    TNMHTTP http;
    http.Limits.maxExchanges = 3;

    // Without a budget: 2 + 2, each within its own 3.
    http.Get(url);
    http.Get(url);
    EXPECT_EQ(http.Body, "b");
    {
        const TNMHTTP::LoadBudget budget(http);
        http.Get(url);
        EXPECT_EQ(http.Body, "c");
        try {
            http.Get(url);
            ADD_FAILURE() << "the fourth exchange of the load was made";
        } catch (const ELimitExceeded& failure) {
            EXPECT_EQ(failure.Limit(), HttpLimit::Exchanges);
        }
    }
    EXPECT_EQ(server.Connections(), 7u);
}

TEST(LoadBudget, ABudgetInsideAnothersWaitCountsApart) {
    ScriptedServer server({Reply::Ok("one"), Reply::Ok("two")});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    TNMHTTP http;
    http.Limits.maxExchanges = 1;
    const TNMHTTP::LoadBudget outer(http);
    http.Get(url);
    {
        // A load run inside another's wait: its own budget, and the outer count comes back.
        const TNMHTTP::LoadBudget inner(http);
        http.Get(url);
    }
    EXPECT_THROW(http.Get(url), ELimitExceeded);
    EXPECT_EQ(server.Connections(), 2u);
}

}  // namespace
}  // namespace kursy
