#pragma once
// Look-ups in the data-type table of the boundary (boundary/DataTypeCodes.h)
// for tag specifications, tags and conversions.

#include <cstdint>
#include <span>
#include <string_view>

#include "boundary/DataTypeCodes.h"

namespace tavo {

// All rows, in code order (row i has code i + 1).
std::span<const DataTypeRow> DataTypeTable();

// The row with exactly this name, or null.
const DataTypeRow* FindDataTypeByName(std::string_view name);
// The row with this code, or null.
const DataTypeRow* FindDataTypeByCode(std::int32_t code);

// Byte size of one value of a fixed-size type; 0 for the hyphen types,
// "object" and codes outside the table.
std::int32_t TypeSize(std::int32_t code);
// Mask bit of the code's row, 0 when there is none.
std::uint32_t TypeMask(std::int32_t code);
// True for "boolean" and "boolean-". Inline: every tag read and write asks it several times.
inline constexpr bool IsBooleanType(std::int32_t code) { return code == kTypeBoolean || code == kTypeBooleanArray; }

}  // namespace tavo
