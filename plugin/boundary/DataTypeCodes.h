#ifndef TAVO_BOUNDARY_DATA_TYPE_CODES_H
#define TAVO_BOUNDARY_DATA_TYPE_CODES_H
/* The data types of tag values as they cross the boundary (ITag's DataType
 * and ElementType slots, a tag specification's type name), written once for
 * C and C++ hosts. One row per code, in code order:
 *
 *   X(Name, code, "name", element code, fixed size)
 *
 * The element code is the type of one element of an array ("hyphen") type,
 * else 0; the fixed size is the bytes of one value in the host's layout, 0
 * where the element count decides the size. C sees `enum TavoDataType` with
 * TavoTypeBoolean, TavoTypeByte, ...; C++ sees tavo::kTypeBoolean, ... and
 * the constexpr table tavo::kDataTypeRows. */

#define TAVO_DATA_TYPES(X)                            \
    X(Boolean, 1, "boolean", 0, 1)                    \
    X(Byte, 2, "byte", 0, 1)                          \
    X(Short, 3, "short", 0, 2)                        \
    X(Int, 4, "int", 0, 4)                            \
    X(UnsignedByte, 5, "unsignedByte", 0, 1)          \
    X(UnsignedShort, 6, "unsignedShort", 0, 2)        \
    X(UnsignedInt, 7, "unsignedInt", 0, 4)            \
    X(Float, 8, "float", 0, 4)                        \
    X(Double, 9, "double", 0, 8)                      \
    X(StringArray, 10, "string-", 2, 0)               \
    X(BinaryArray, 11, "binary-", 5, 0)               \
    X(Time, 12, "time", 0, 10)                        \
    X(BooleanArray, 13, "boolean-", 1, 0)             \
    X(ByteArray, 14, "byte-", 2, 0)                   \
    X(ShortArray, 15, "short-", 3, 0)                 \
    X(IntArray, 16, "int-", 4, 0)                     \
    X(UnsignedByteArray, 17, "unsignedByte-", 5, 0)   \
    X(UnsignedShortArray, 18, "unsignedShort-", 6, 0) \
    X(UnsignedIntArray, 19, "unsignedInt-", 7, 0)     \
    X(FloatArray, 20, "float-", 8, 0)                 \
    X(DoubleArray, 21, "double-", 9, 0)               \
    X(TimeArray, 22, "time-", 12, 0)                  \
    X(Uint64, 23, "uint64", 0, 8)                     \
    X(Int64, 24, "int64", 0, 8)                       \
    X(Uint64Array, 25, "uint64-", 23, 0)              \
    X(Int64Array, 26, "int64-", 24, 0)                \
    X(Object, 27, "object", 0, 0)

#ifdef __cplusplus
#include <cstdint>
namespace tavo {

#define TAVO_DATA_TYPE_CODE(name, code, text, element, size) inline constexpr std::int32_t kType##name = code;
TAVO_DATA_TYPES(TAVO_DATA_TYPE_CODE)
#undef TAVO_DATA_TYPE_CODE

struct DataTypeRow {
    const char* name;  // compared exactly, case-sensitive
    std::int32_t code;
    std::int32_t elementCode;  // type of one element for hyphen names, else 0
    std::int32_t fixedSize;    // bytes; 0 where the count decides the size
    std::uint32_t maskBit;     // 1 << (code - 1)
};

// All rows, in code order (row i has code i + 1).
inline constexpr DataTypeRow kDataTypeRows[] = {
#define TAVO_DATA_TYPE_ROW(name, code, text, element, size) {text, code, element, size, std::uint32_t{1} << (code - 1)},
    TAVO_DATA_TYPES(TAVO_DATA_TYPE_ROW)
#undef TAVO_DATA_TYPE_ROW
};

constexpr bool DataTypeRowsInCodeOrder() {
    std::int32_t expected = 1;
    for (const DataTypeRow& row : kDataTypeRows) {
        if (row.code != expected++) {
            return false;
        }
    }
    return true;
}
static_assert(DataTypeRowsInCodeOrder(), "row i must have code i + 1");

// The row with this code, or null.
constexpr const DataTypeRow* DataTypeRowOf(std::int32_t code) {
    constexpr auto kCount = static_cast<std::int32_t>(sizeof kDataTypeRows / sizeof kDataTypeRows[0]);
    return code >= 1 && code <= kCount ? &kDataTypeRows[code - 1] : nullptr;
}

}  // namespace tavo
#else
enum TavoDataType {
#define TAVO_DATA_TYPE_CODE(name, code, text, element, size) TavoType##name = code,
    TAVO_DATA_TYPES(TAVO_DATA_TYPE_CODE)
#undef TAVO_DATA_TYPE_CODE
};
#endif

#endif
