#pragma once
// The host's local time of a moment, by each system's thread-safe call.

#include <ctime>

namespace tavo::host {

std::tm LocalTime(std::time_t seconds);

}  // namespace tavo::host
