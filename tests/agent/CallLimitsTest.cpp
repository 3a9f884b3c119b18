// The limits every server exchange gets, and the timer that ends a quiet child.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CallLimits.hpp"
#include "ProcessHelpers.hpp"
#include "SilenceTimer.hpp"

namespace certkeep {
namespace {

using std::chrono::milliseconds;

// Unset variables give 30 s to connect and 60 s of silence. A positive whole number of
// milliseconds under the default shortens a limit, while 90000, 0, -5, "2s" and "" all leave it at
// 60 s.
TEST(CallLimits, ShippedDefaultsAreThirtyAndSixtySecondsAndTestsMayOnlyShortenThem) {
    testing::ScopedEnv noConnect(kTestConnectLimitVariable, nullptr);
    testing::ScopedEnv noSilence(kTestSilenceLimitVariable, nullptr);
    EXPECT_EQ(callLimits().connect, milliseconds(30000));
    EXPECT_EQ(callLimits().silence, milliseconds(60000));
    EXPECT_EQ(describeLimit(callLimits().silence), "60 s");

    struct Case {
        const char* value;
        milliseconds silence;
    };
    const Case cases[] = {{"1500", milliseconds(1500)}, {"90000", milliseconds(60000)}, {"0", milliseconds(60000)},
                          {"-5", milliseconds(60000)},  {"2s", milliseconds(60000)},    {"", milliseconds(60000)}};
    for (const auto& c : cases) {
        testing::ScopedEnv shorter(kTestSilenceLimitVariable, c.value);
        EXPECT_EQ(callLimits().silence, c.silence) << c.value;
        // Changing the silence limit leaves the connect limit at its default.
        EXPECT_EQ(callLimits().connect, milliseconds(30000)) << c.value;
    }
    testing::ScopedEnv shorterConnect(kTestConnectLimitVariable, "700");
    EXPECT_EQ(callLimits().connect, milliseconds(700));
    // describeLimit picks the unit: 60000 ms reads "60 s", 700 ms reads "700 ms" and 300000 ms
    // reads "5 min".
    EXPECT_EQ(describeLimit(callLimits().connect), "700 ms");
}

TEST(CallLimits, EveryExchangeEndsWithinFiveMinutesOrItsOwnShorterLimit) {
    testing::ScopedEnv noExchange(kTestExchangeLimitVariable, nullptr);
    const CallLimits limits = callLimits();
    EXPECT_EQ(limits.exchange, milliseconds(300000));
    EXPECT_EQ(describeLimit(limits.exchange), "5 min");
    // An own limit of zero leaves the exchange limit in force, while a shorter own limit of 5 s is
    // kept.
    EXPECT_EQ(exchangeLimit(milliseconds(0), limits), milliseconds(300000));
    EXPECT_EQ(exchangeLimit(milliseconds(5000), limits), milliseconds(5000));
    testing::ScopedEnv shorter(kTestExchangeLimitVariable, "2000");
    // Lowering the exchange limit to 2 s caps the same 5 s request.
    EXPECT_EQ(exchangeLimit(milliseconds(5000), callLimits()), milliseconds(2000));
    EXPECT_EQ(describeLimit(callLimits().exchange), "2 s");
}

TEST(SilenceTimer, FiresOnlyAfterTheLimitPassesWithNothingHeard) {
    std::atomic<int> fired{0};
    SilenceTimer timer(milliseconds(1000), [&] { ++fired; });
    // Heard every 50 ms for well over the limit: it keeps quiet.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(milliseconds(50));
        timer.heard();
    }
    // Thirty heard calls 50 ms apart span 1.5 s, longer than the 1 s limit, so only the silence
    // after them can trigger the timer.
    EXPECT_FALSE(timer.fired());
    EXPECT_TRUE(testing::eventually([&] { return timer.fired(); }));
    timer.stop();
    // After firing and then being stopped, the timer has run its callback exactly once.
    EXPECT_EQ(fired.load(), 1);

    SilenceTimer stopped(milliseconds(100), [&] { ++fired; });
    stopped.stop();
    std::this_thread::sleep_for(milliseconds(200));
    // A timer stopped before its limit passes does not fire.
    EXPECT_FALSE(stopped.fired());
    EXPECT_EQ(fired.load(), 1);
}

}  // namespace
}  // namespace certkeep
