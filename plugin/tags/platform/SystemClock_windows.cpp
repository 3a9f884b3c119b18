/*
 * Reads the system UTC time, joining the two 32-bit halves of FILETIME into one count.
 */
#include <windows.h>

#include "tags/platform/SystemClock.h"

namespace tavo {

std::uint64_t SystemTimeAsFileTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

}  // namespace tavo
