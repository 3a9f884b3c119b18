/*
 * Gives the UTC clock as 100-nanosecond intervals since 1601. Windows reports it in this form
 * directly, and other systems convert the Unix time from clock_gettime.
 */
#include "tags/platform/SystemClock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace tavo {

#ifdef _WIN32

std::uint64_t SystemTimeAsFileTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

#else

namespace {
// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kIntervalsFrom1601To1970 = 116444736000000000ull;
}  // namespace

std::uint64_t SystemTimeAsFileTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Example: 2 s and 350 ns after 1970 give 20,000,003 intervals plus the 1601 offset, and the
    // leftover 50 ns are dropped.
    return static_cast<std::uint64_t>(now.tv_sec) * 10000000u + static_cast<std::uint64_t>(now.tv_nsec) / 100u +
           kIntervalsFrom1601To1970;
}

#endif

}  // namespace tavo
