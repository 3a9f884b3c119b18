#pragma once
// The value types shared by the host, tag specifications, the catalogue,
// tags and conversions: one table row per data-type code.

#include <cstdint>
#include <span>
#include <string_view>

namespace tavo {

inline constexpr std::int32_t kTypeBoolean = 1;
inline constexpr std::int32_t kTypeByte = 2;
inline constexpr std::int32_t kTypeShort = 3;
inline constexpr std::int32_t kTypeInt = 4;
inline constexpr std::int32_t kTypeUnsignedByte = 5;
inline constexpr std::int32_t kTypeUnsignedShort = 6;
inline constexpr std::int32_t kTypeUnsignedInt = 7;
inline constexpr std::int32_t kTypeFloat = 8;
inline constexpr std::int32_t kTypeDouble = 9;
inline constexpr std::int32_t kTypeStringArray = 10;
inline constexpr std::int32_t kTypeBinaryArray = 11;
inline constexpr std::int32_t kTypeTime = 12;
inline constexpr std::int32_t kTypeBooleanArray = 13;
inline constexpr std::int32_t kTypeByteArray = 14;
inline constexpr std::int32_t kTypeShortArray = 15;
inline constexpr std::int32_t kTypeIntArray = 16;
inline constexpr std::int32_t kTypeUnsignedByteArray = 17;
inline constexpr std::int32_t kTypeUnsignedShortArray = 18;
inline constexpr std::int32_t kTypeUnsignedIntArray = 19;
inline constexpr std::int32_t kTypeFloatArray = 20;
inline constexpr std::int32_t kTypeDoubleArray = 21;
inline constexpr std::int32_t kTypeTimeArray = 22;
inline constexpr std::int32_t kTypeUint64 = 23;
inline constexpr std::int32_t kTypeInt64 = 24;
inline constexpr std::int32_t kTypeUint64Array = 25;
inline constexpr std::int32_t kTypeInt64Array = 26;
inline constexpr std::int32_t kTypeObject = 27;

struct DataTypeRow {
    const char* name;          // compared exactly, case-sensitive
    std::int32_t code;
    std::int32_t elementCode;  // type of one element for hyphen names, else 0
    std::int32_t fixedSize;    // bytes; 0 where the count decides the size
    std::uint32_t maskBit;     // 1 << (code - 1)
};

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
