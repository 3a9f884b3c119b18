#pragma once
// The protocol's information text: its names and versions, the framework's
// versions and the host services in use, one line each.

#include <cstdint>
#include <string>

namespace tavo {

class ProtocolBase;

// The whole text, every line ended by a line feed.
std::string BuildInfoText(ProtocolBase& protocol);

// Writes at most `size` characters of the text, with no terminating zero,
// and returns how many were written.
std::int32_t WriteInfoText(ProtocolBase& protocol, char* output, std::int32_t size);

}  // namespace tavo
