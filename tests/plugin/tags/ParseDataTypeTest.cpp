// The data-type field of a tag specification: type names, element counts
// and the modifier list.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tags/DataTypes.h"
#include "tags/ParseDataType.h"

namespace tavo::test {
namespace {

using Pieces = std::vector<std::string>;

// Size is count × element size: time-3 is 3 × 10 = 30 and int-7 is 7 × 4 = 28. Spaces after the
// dash and characters after the count are accepted. Empty parentheses yield one empty modifier.
TEST(TagsParseDataType, TypesCountsAndModifiers) {
    struct Case {
        const char* text;
        std::int32_t dataType;
        std::int32_t elementType;
        std::int32_t size;
        Pieces modifiers;
    };
    const Case kCases[] = {
        {"int", kTypeInt, 0, 4, {}},
        {" double ", kTypeDouble, 0, 8, {}},
        {"string-20", kTypeStringArray, kTypeByte, 20, {}},
        {"boolean-12", kTypeBooleanArray, kTypeBoolean, 12, {}},
        {"time-3", kTypeTimeArray, kTypeTime, 30, {}},
        {"int-7", kTypeIntArray, kTypeInt, 28, {}},
        {"uint64-2", kTypeUint64Array, kTypeUint64, 16, {}},
        {"object", kTypeObject, 0, 0, {}},
        {"string- 5", kTypeStringArray, kTypeByte, 5, {}},
        {"string-5x", kTypeStringArray, kTypeByte, 5, {}},
        {"unsignedShort(swap2, neg)", kTypeUnsignedShort, 0, 2, {"swap2", "neg"}},
        {"int ( swap4 ,\tbcd ) tail", kTypeInt, 0, 4, {"swap4", "bcd"}},
        {"int()x", kTypeInt, 0, 4, {""}},
        {"int(foo)", kTypeInt, 0, 4, {"foo"}},
        // As much device data as the largest memory holds.
        {"int-4096", kTypeIntArray, kTypeInt, 16384, {}},
        {"byte-16384", kTypeByteArray, kTypeByte, 16384, {}},
        {"boolean-131072", kTypeBooleanArray, kTypeBoolean, 131072, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // The -1 starting values prove that every output is written.
        std::int32_t dataType = -1, elementType = -1, size = -1;
        // Modifiers are appended, so the existing entry must stay first.
        Pieces modifiers{"kept"};
        ASSERT_TRUE(ParseDataType(c.text, dataType, elementType, size, modifiers));
        EXPECT_EQ(dataType, c.dataType);
        EXPECT_EQ(elementType, c.elementType);
        EXPECT_EQ(size, c.size);
        Pieces expected{"kept"};
        expected.insert(expected.end(), c.modifiers.begin(), c.modifiers.end());
        EXPECT_EQ(modifiers, expected);
    }
}

// The limit is 16384 bytes: int-4097 needs 16388, and boolean-131073 needs one bit more than 16384
// × 8. int-536870912 and time-214748365 would pass 2^31 bytes once multiplied by their element
// size.
TEST(TagsParseDataType, RefusedTypes) {
    for (const char* text : {"integer", "Int", "", "int(swap2", "string", "int -4", "object-3", "int)(swap2",
                             // counts below 1, or more device data than the largest memory holds
                             "string-", "string-x", "string-0", "byte--3", "int-4097", "byte-16385", "boolean-131073",
                             "int-536870912", "byte-2147483648", "time-214748365", "byte-99999999999999999999999"}) {
        std::int32_t dataType = 0, elementType = 0, size = 0;
        Pieces modifiers;
        EXPECT_FALSE(ParseDataType(text, dataType, elementType, size, modifiers)) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace tavo::test
