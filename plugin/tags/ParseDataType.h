#pragma once
// The datatype field of a tag specification:
//   name [count] ["(" modifier {"," modifier} ")"]
// where a name ending in a hyphen takes its count right after the hyphen.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// Appended to the field's text when the type is refused.
inline constexpr const char* kDataTypeUnknown = ": data type unknown";

// A datatype field as read.
struct ParsedDataType {
    std::int32_t dataType = 0;
    std::int32_t elementType = 0;
    std::int32_t size = 0;
    std::vector<std::string> modifiers;  // as written
};

// Fills the type outputs and appends the listed modifiers (as written) to
// `modifiers`. False when the type is unknown, a "(" has no ")", or an array
// count is below 1 or asks for more device data than the largest memory
// holds (kLargestMemoryBytes).
bool ParseDataType(std::string_view text, std::int32_t& dataType, std::int32_t& elementType, std::int32_t& size,
                   std::vector<std::string>& modifiers);

}  // namespace tavo
