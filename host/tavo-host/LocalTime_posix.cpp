/*
 * Converts with POSIX localtime_r, which fills the caller's struct instead of a shared one.
 */
#include "LocalTime.h"

namespace tavo::host {

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace tavo::host
