/*
 * Answers look-ups in the boundary's data-type table. Names are found by a linear scan and codes
 * through DataTypeRowOf, and a code's size and mask come from its row, or are 0 when it has none.
 */
#include "tags/DataTypes.h"

namespace tavo {

namespace {

constexpr std::span<const DataTypeRow> kRows{kDataTypeRows};

}  // namespace

std::span<const DataTypeRow> DataTypeTable() { return kRows; }

const DataTypeRow* FindDataTypeByName(std::string_view name) {
    for (const DataTypeRow& row : kRows) {
        // The comparison is exact, and the scan returns the first row whose name matches.
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

const DataTypeRow* FindDataTypeByCode(std::int32_t code) { return DataTypeRowOf(code); }

std::int32_t TypeSize(std::int32_t code) {
    const DataTypeRow* row = FindDataTypeByCode(code);
    return row != nullptr ? row->fixedSize : 0;
}

std::uint32_t TypeMask(std::int32_t code) {
    const DataTypeRow* row = FindDataTypeByCode(code);
    return row != nullptr ? row->maskBit : 0;
}

}  // namespace tavo
