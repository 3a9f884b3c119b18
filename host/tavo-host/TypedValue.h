#pragma once
// Tag values as an engineer reads and types them, by the tag's data type:
// integers in decimal (0x hex accepted), floats, true/false, texts in double
// quotes with escapes, binaries as hex digits, times as ISO 8601 dates
// (TimeValue.h) and arrays as comma-separated lists. The bytes are the host
// representation the protocol reads and writes (least significant byte
// first, one byte per boolean).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::host {

// What the tag reports about its value through its slots.
struct ValueShape {
    std::int32_t dataType = 0;
    std::int32_t elementType = 0;  // 0 for the scalar types
    std::int32_t size = 0;         // bytes of the host value
};

// The name of a data-type code: "int", "string-".
std::string DataTypeName(std::int32_t code);
// "int", "string-16", "boolean-3".
std::string TypeText(const ValueShape& shape);

std::string FormatValue(const ValueShape& shape, std::span<const std::uint8_t> value);
nlohmann::ordered_json ValueJson(const ValueShape& shape, std::span<const std::uint8_t> value);

// Fills `value` with shape.size bytes; false with the reason in `error`
// when the text is no value of the type or does not fit it.
bool ParseValue(const ValueShape& shape, std::string_view text, std::vector<std::uint8_t>& value, std::string& error);

// The notation, for the console's help.
extern const char* const kValueNotationHelp;

}  // namespace tavo::host
