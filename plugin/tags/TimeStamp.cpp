/*
 * Reads the system clock as a millisecond time stamp since 1970.
 */
#include "tags/TimeStamp.h"

#include "tags/platform/SystemClock.h"

namespace tavo {

std::uint64_t CurrentTimeMs() { return TimeStampFromFileTime(SystemTimeAsFileTime()); }

}  // namespace tavo
