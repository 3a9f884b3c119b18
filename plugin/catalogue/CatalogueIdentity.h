#pragma once
// The protocol whose catalogue these rows are, by the name, full name and
// version its description block carries: a host built with this catalogue
// compares them with the block of the library it loads.

#include <cstdint>

namespace tavo::catalogue {

inline constexpr const char* kProtocolName = "TAVO";
inline constexpr const char* kProtocolFullName = "System Variables";
inline constexpr std::int32_t kProtocolVersion = 217;

// The XML part of the protocol's description block (CatalogueIdentity.cpp).
// Calling it keeps the block in the library that calls it; a host that only
// compares the identity above does not.
const char* DescriptionXml();

}  // namespace tavo::catalogue
