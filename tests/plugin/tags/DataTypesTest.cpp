/*
 * Checks the library's data-type table against rows written here: each name, its code, the element
 * code of array types, the byte size of scalar types, and a mask with one bit per code. Looking up
 * a name and its code must give the same row. Codes outside the table give size 0, mask 0, no row
 * and no boolean flag.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tags/DataTypes.h"

namespace tavo {
namespace {

// Array rows have size 0 and name their scalar element code. The mask is 1 shifted left by code −
// 1, so code 27 gives 0x4000000.
struct TypeCase {
    const char* name;
    std::int32_t code;
    std::int32_t elementCode;
    std::int32_t typeSize;
    std::uint32_t mask;
};

// One row per code, written out independently of the table in the library.
constexpr TypeCase kTypeCases[] = {
    {"boolean", 1, 0, 1, 0x1},
    {"byte", 2, 0, 1, 0x2},
    {"short", 3, 0, 2, 0x4},
    {"int", 4, 0, 4, 0x8},
    {"unsignedByte", 5, 0, 1, 0x10},
    {"unsignedShort", 6, 0, 2, 0x20},
    {"unsignedInt", 7, 0, 4, 0x40},
    {"float", 8, 0, 4, 0x80},
    {"double", 9, 0, 8, 0x100},
    {"string-", 10, 2, 0, 0x200},
    {"binary-", 11, 5, 0, 0x400},
    {"time", 12, 0, 10, 0x800},
    {"boolean-", 13, 1, 0, 0x1000},
    {"byte-", 14, 2, 0, 0x2000},
    {"short-", 15, 3, 0, 0x4000},
    {"int-", 16, 4, 0, 0x8000},
    {"unsignedByte-", 17, 5, 0, 0x10000},
    {"unsignedShort-", 18, 6, 0, 0x20000},
    {"unsignedInt-", 19, 7, 0, 0x40000},
    {"float-", 20, 8, 0, 0x80000},
    {"double-", 21, 9, 0, 0x100000},
    {"time-", 22, 12, 0, 0x200000},
    {"uint64", 23, 0, 8, 0x400000},
    {"int64", 24, 0, 8, 0x800000},
    {"uint64-", 25, 23, 0, 0x1000000},
    {"int64-", 26, 24, 0, 0x2000000},
    {"object", 27, 0, 0, 0x4000000},
};

TEST(TagsDataTypes, EveryRowByNameAndByCode) {
    // The count check fails if the library table gains or loses a row not listed here.
    ASSERT_EQ(DataTypeTable().size(), std::size(kTypeCases));
    for (const TypeCase& c : kTypeCases) {
        SCOPED_TRACE(c.name);
        const DataTypeRow* byName = FindDataTypeByName(c.name);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName, FindDataTypeByCode(c.code));
        EXPECT_EQ(byName->code, c.code);
        EXPECT_EQ(byName->elementCode, c.elementCode);
        EXPECT_EQ(TypeSize(c.code), c.typeSize);
        EXPECT_EQ(TypeMask(c.code), c.mask);
        // Only codes 1 and 13, boolean and boolean-, count as boolean.
        EXPECT_EQ(IsBooleanType(c.code), c.code == 1 || c.code == 13);
    }
}

TEST(TagsDataTypes, CodesOutsideTheTableHaveNoSizeOrMask) {
    for (std::int32_t code : {0, 28, -1, 1000}) {
        EXPECT_EQ(TypeSize(code), 0) << code;
        EXPECT_EQ(TypeMask(code), 0u) << code;
        EXPECT_EQ(FindDataTypeByCode(code), nullptr) << code;
        EXPECT_FALSE(IsBooleanType(code)) << code;
    }
}

// Lookup is exact: no trimming, no case folding, and array names need the trailing dash with no
// count.
TEST(TagsDataTypes, NamesAreExactAndCaseSensitive) {
    for (const char* name : {"Int", "int ", " int", "string", "string-20", "", "bool", "INT64"}) {
        EXPECT_EQ(FindDataTypeByName(name), nullptr) << '"' << name << '"';
    }
}

TEST(TagsDataTypes, AllowedTypeMasksSelectTheirTypes) {
    // 0x2200 is the mask of string- (0x200) plus byte- (0x2000); 0x3FFFFFF sets every bit below
    // object's 0x4000000.
    const std::uint32_t stringOrBytes = 0x2200;
    EXPECT_NE(TypeMask(kTypeStringArray) & stringOrBytes, 0u);
    EXPECT_NE(TypeMask(kTypeByteArray) & stringOrBytes, 0u);
    EXPECT_EQ(TypeMask(kTypeByte) & stringOrBytes, 0u);
    const std::uint32_t everyButObject = 0x3FFFFFF;
    EXPECT_EQ(TypeMask(kTypeObject) & everyButObject, 0u);
    EXPECT_NE(TypeMask(kTypeInt64Array) & everyButObject, 0u);
}

}  // namespace
}  // namespace tavo
