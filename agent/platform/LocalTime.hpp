#pragma once
// The local calendar time, taken in a thread-safe way on each platform.

#include <ctime>

namespace certkeep::platform {

std::tm localTimeNow();

}  // namespace certkeep::platform
