#pragma once
// Time stamps of the stamped reads: whole milliseconds since
// 1970-01-01 00:00:00 UTC, from the system's UTC clock.

#include <cstdint>

namespace tavo {

// Milliseconds from 1601-01-01 (the system clock's epoch) to 1970-01-01.
inline constexpr std::uint64_t kMsFrom1601To1970 = 11644473600000ull;

// Converts a count of 100-nanosecond intervals since 1601-01-01 UTC to a
// time stamp, dropping the fraction of a millisecond.
constexpr std::uint64_t TimeStampFromFileTime(std::uint64_t intervalsSince1601) {
    return intervalsSince1601 / 10000u - kMsFrom1601To1970;
}

std::uint64_t CurrentTimeMs();

}  // namespace tavo
