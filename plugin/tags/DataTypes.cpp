#include "tags/DataTypes.h"

#include <array>

namespace tavo {

namespace {

constexpr std::array<DataTypeRow, 27> kRows{{
    {"boolean", kTypeBoolean, 0, 1, 0x1},
    {"byte", kTypeByte, 0, 1, 0x2},
    {"short", kTypeShort, 0, 2, 0x4},
    {"int", kTypeInt, 0, 4, 0x8},
    {"unsignedByte", kTypeUnsignedByte, 0, 1, 0x10},
    {"unsignedShort", kTypeUnsignedShort, 0, 2, 0x20},
    {"unsignedInt", kTypeUnsignedInt, 0, 4, 0x40},
    {"float", kTypeFloat, 0, 4, 0x80},
    {"double", kTypeDouble, 0, 8, 0x100},
    {"string-", kTypeStringArray, kTypeByte, 0, 0x200},
    {"binary-", kTypeBinaryArray, kTypeUnsignedByte, 0, 0x400},
    {"time", kTypeTime, 0, 10, 0x800},
    {"boolean-", kTypeBooleanArray, kTypeBoolean, 0, 0x1000},
    {"byte-", kTypeByteArray, kTypeByte, 0, 0x2000},
    {"short-", kTypeShortArray, kTypeShort, 0, 0x4000},
    {"int-", kTypeIntArray, kTypeInt, 0, 0x8000},
    {"unsignedByte-", kTypeUnsignedByteArray, kTypeUnsignedByte, 0, 0x10000},
    {"unsignedShort-", kTypeUnsignedShortArray, kTypeUnsignedShort, 0, 0x20000},
    {"unsignedInt-", kTypeUnsignedIntArray, kTypeUnsignedInt, 0, 0x40000},
    {"float-", kTypeFloatArray, kTypeFloat, 0, 0x80000},
    {"double-", kTypeDoubleArray, kTypeDouble, 0, 0x100000},
    {"time-", kTypeTimeArray, kTypeTime, 0, 0x200000},
    {"uint64", kTypeUint64, 0, 8, 0x400000},
    {"int64", kTypeInt64, 0, 8, 0x800000},
    {"uint64-", kTypeUint64Array, kTypeUint64, 0, 0x1000000},
    {"int64-", kTypeInt64Array, kTypeInt64, 0, 0x2000000},
    {"object", kTypeObject, 0, 0, 0x4000000},
}};

constexpr bool RowsAreInCodeOrder() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const DataTypeRow& row = kRows[i];
        if (row.code != static_cast<std::int32_t>(i) + 1 || row.maskBit != (1u << i)) {
            return false;
        }
    }
    return true;
}
static_assert(RowsAreInCodeOrder(), "row i must have code i + 1 and mask bit 1 << i");

}  // namespace

std::span<const DataTypeRow> DataTypeTable() { return kRows; }

const DataTypeRow* FindDataTypeByName(std::string_view name) {
    for (const DataTypeRow& row : kRows) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

const DataTypeRow* FindDataTypeByCode(std::int32_t code) {
    if (code < 1 || code > static_cast<std::int32_t>(kRows.size())) {
        return nullptr;
    }
    return &kRows[static_cast<std::size_t>(code - 1)];
}

std::int32_t TypeSize(std::int32_t code) {
    const DataTypeRow* row = FindDataTypeByCode(code);
    return row != nullptr ? row->fixedSize : 0;
}

std::uint32_t TypeMask(std::int32_t code) {
    const DataTypeRow* row = FindDataTypeByCode(code);
    return row != nullptr ? row->maskBit : 0;
}

}  // namespace tavo
