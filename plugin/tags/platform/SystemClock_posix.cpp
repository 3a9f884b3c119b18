/*
 * Converts the realtime clock's seconds and nanoseconds since 1970 into 100-nanosecond intervals
 * since 1601.
 */
#include <time.h>

#include "tags/platform/SystemClock.h"

namespace tavo {

namespace {
// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kIntervalsFrom1601To1970 = 116444736000000000ull;
}  // namespace

std::uint64_t SystemTimeAsFileTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Seconds are multiplied by ten million, and nanoseconds are divided by 100 with the remainder
    // dropped.
    return static_cast<std::uint64_t>(now.tv_sec) * 10000000u + static_cast<std::uint64_t>(now.tv_nsec) / 100u +
           kIntervalsFrom1601To1970;
}

}  // namespace tavo
