#pragma once
// The system's UTC clock as a count of 100-nanosecond intervals since
// 1601-01-01 00:00:00 UTC, the form Windows gives it in.

#include <cstdint>

namespace tavo {

std::uint64_t SystemTimeAsFileTime();

}  // namespace tavo
