// Time stamps: whole milliseconds since 1970 from the system's UTC clock.
#include <gtest/gtest.h>

#include <chrono>

#include "tags/TimeStamp.h"
#include "tags/platform/SystemClock.h"

namespace tavo {
namespace {

std::uint64_t SystemClockMs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

TEST(TimeStamp, ConversionFromIntervalsSince1601) {
    // 1970-01-01 00:00:00 UTC and the largest fraction below the next millisecond.
    EXPECT_EQ(TimeStampFromFileTime(116444736000000000ull), 0u);
    EXPECT_EQ(TimeStampFromFileTime(116444736000009999ull), 0u);
    EXPECT_EQ(TimeStampFromFileTime(116444736000010000ull), 1u);
    // 2001-09-09 01:46:40 UTC is 10^12 ms after 1970.
    EXPECT_EQ(TimeStampFromFileTime(116444736000000000ull + 1000000000000ull * 10000u), 1000000000000ull);
}

TEST(TimeStamp, FollowsTheSystemClock) {
    const std::uint64_t before = SystemClockMs();
    const std::uint64_t stamp = CurrentTimeMs();
    const std::uint64_t after = SystemClockMs();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_GE(TimeStampFromFileTime(SystemTimeAsFileTime()), stamp);
}

}  // namespace
}  // namespace tavo
