#pragma once
// The protocol whose catalogue these rows are, by the name and version its
// description block carries: a host built with this catalogue compares them
// with the block of the library it loads.

#include <cstdint>

namespace tavo::catalogue {

inline constexpr const char* kProtocolName = "TAVO";
inline constexpr std::int32_t kProtocolVersion = 217;

}  // namespace tavo::catalogue
