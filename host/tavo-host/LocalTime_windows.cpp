/*
 * Converts with localtime_s, whose arguments come in the reverse order of localtime_r.
 */
#include "LocalTime.h"

namespace tavo::host {

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    localtime_s(&local, &seconds);
    return local;
}

}  // namespace tavo::host
