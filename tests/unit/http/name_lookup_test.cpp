#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/http/http_errors.h"
#include "platform/http/name_lookup.h"
#include "tests/support/expect_failure.h"

namespace kursy {
namespace {

using namespace std::chrono_literals;

// Tests never query the real name service: the look-ups below stand in for it.
std::string Text(in_addr address) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

in_addr Address(const char* text) {
    in_addr address{};
    ::inet_pton(AF_INET, text, &address);
    return address;
}

TEST(NameLookup, AddressesAndImpossibleNamesNeedNoLookUp) {
    std::function<void()> hook;
    SliceWaiter waiter(5ms, 1s, 60s, hook);
    auto refuse = [](const std::string& name) -> std::optional<in_addr> {
        ADD_FAILURE() << "looked up " << name;
        return std::nullopt;
    };
    EXPECT_EQ(Text(FindAddress("127.0.0.1", waiter, refuse)), "127.0.0.1");
    for (const char* name : {"", "127.0.0.1:3128", "proxy.example:8080"}) {
        EXPECT_THROW(FindAddress(name, waiter, refuse), EHostNotFound) << name;
    }
}

TEST(NameLookup, LooksUpOffThisThreadWhileTheHookRuns) {
    std::atomic<int> hooks{0};
    std::function<void()> hook = [&hooks] { ++hooks; };
    SliceWaiter waiter(5ms, 5s, 60s, hook);
    const std::thread::id caller = std::this_thread::get_id();
    auto slow = [&hooks, caller](const std::string& name) -> std::optional<in_addr> {
        EXPECT_NE(std::this_thread::get_id(), caller);
        EXPECT_EQ(name, "rates.example");
        while (hooks < 3) std::this_thread::sleep_for(1ms);
        return Address("10.1.2.3");
    };
    EXPECT_EQ(Text(FindAddress("rates.example", waiter, slow)), "10.1.2.3");
    EXPECT_GE(hooks, 3);
}

TEST(NameLookup, UnknownNameFails) {
    std::function<void()> hook;
    SliceWaiter waiter(5ms, 1s, 60s, hook);
    auto none = [](const std::string&) -> std::optional<in_addr> { return std::nullopt; };
    EXPECT_THROW(FindAddress("nowhere.example", waiter, none), EHostNotFound);
}

// A look-up that never answers ends at the silence limit, or at the bound of the whole exchange
// it is the first step of, whichever comes first.
struct StuckCase {
    const char* name;
    std::chrono::milliseconds silence;
    std::chrono::milliseconds exchange;
    HttpLimit limit;  // the one that ends it
};

class StuckLookUp : public testing::TestWithParam<StuckCase> {};

TEST_P(StuckLookUp, TimesOut) {
    std::function<void()> hook;
    SliceWaiter waiter(5ms, GetParam().silence, GetParam().exchange, hook);
    // The look-up answers only once the test is over; the wait must not hang on it.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    auto stuck = [released](const std::string&) -> std::optional<in_addr> {
        released.wait();
        return std::nullopt;
    };
    const auto start = std::chrono::steady_clock::now();
    test::ExpectFailure<ETimedOut>([&] { FindAddress("stuck.example", waiter, stuck); },
                                   GetParam().limit);
    // Far above the limit that ends it, far below the one that must not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    release->set_value();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, StuckLookUp,
    testing::Values(StuckCase{"Silence", 100ms, 90s, HttpLimit::Silence},
                    StuckCase{"WholeExchange", 90s, 100ms, HttpLimit::ExchangeTime}),
    [](const testing::TestParamInfo<StuckCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kursy
