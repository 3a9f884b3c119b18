#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "StandInCatalogue.h"
#include "tags/DataTypes.h"
#include "tags/TagHelpers.h"

namespace tavo::test {
namespace {

// One expected row: a specification parsed under a model, with every position and size the
// resulting tag must report.
struct AddressCase {
    const char* model;
    const char* specification;
    std::int32_t byteOffset;
    std::int32_t bitOffset;
    std::int32_t size;
    std::int32_t storageSize;
    std::int64_t bitAddress;
    std::int64_t endBitAddress;
    std::int32_t elementType;
    std::int32_t elementCount;
};

// For RET_MEM?10.3?boolean the bit address is 10 × 8 + 3 = 83, and the end adds one bit per
// element, giving 84. For unsignedShort at 100 the end adds bytes × 8, so 800 + 16 = 816. Four
// booleans from bit 86 cover bits 86 to 89, which is 2 storage bytes. For the non-boolean
// T1?0.1?int the bit offset of 1 is left out of the bit address, which stays 4 × 8 = 32.
constexpr AddressCase kAddressCases[] = {
    {"Gostel", "RET_MEM?10.3?boolean", 10, 3, 1, 1, 83, 84, 0, 1},
    {"Gostel", "RET_MEM?10.6?boolean-4", 10, 6, 4, 2, 86, 90, kTypeBoolean, 4},
    {"Gostel", "RET_MEM?100?unsignedShort", 100, 0, 2, 2, 800, 816, 0, 1},
    {"Gostel", "RET_MEM?10.6?boolean-16", 10, 6, 16, 3, 86, 102, kTypeBoolean, 16},
    {"Gostel", "RET_MEM?3?time-3", 3, 0, 30, 30, 24, 264, kTypeTime, 3},
    {"Olvar", "T1?0.1?int", 4, 1, 4, 4, 32, 64, 0, 1},
    {"Olvar", "D1?0?int", 0, 0, 4, 4, 0, 32, 0, 1},
    {"Jorm", "GI_in1?0?boolean", 0, 0, 1, 1, 0, 1, 0, 1},
    {"Jorm", "WIFI_PW?0?string-20", 0, 0, 20, 20, 0, 160, kTypeByte, 20},
    {"Ilvet", "LED1?2?unsignedInt-4", 8, 0, 16, 16, 64, 192, kTypeUnsignedInt, 4},
    // Bit-addressed memory: the index alone is the bit number.
    {"Test", "BITS?13?boolean", 1, 5, 1, 1, 13, 14, 0, 1},
    {"Test", "BITS?13.7?boolean", 1, 5, 1, 1, 13, 14, 0, 1},
    {"Test", "BITS?14?boolean-3", 1, 6, 3, 2, 14, 17, kTypeBoolean, 3},
    // A negative index keeps the remainder's sign, as the division does.
    {"Test", "NEG?-1?int", -4, 0, 4, 4, -32, 0, 0, 1},
};

TEST(TagsAddressing, WorkedExamples) {
    for (const AddressCase& c : kAddressCases) {
        SCOPED_TRACE(c.specification);
        ParsedTag parsed = Parse(c.model, c.specification);
        // ASSERT ends the test on a parse failure, because the dereference below needs a tag; the
        // error text says why the parse failed.
        ASSERT_TRUE(parsed.parsed) << parsed.tag->ErrorText();
        const ITag& tag = *parsed.tag;
        EXPECT_EQ(tag.ByteOffset(), c.byteOffset);
        EXPECT_EQ(tag.BitOffset(), c.bitOffset);
        EXPECT_EQ(tag.Size(), c.size);
        EXPECT_EQ(tag.StorageSize(), c.storageSize);
        EXPECT_EQ(BitAddress(tag), c.bitAddress);
        EXPECT_EQ(EndBitAddress(tag), c.endBitAddress);
        EXPECT_EQ(tag.ElementType(), c.elementType);
        EXPECT_EQ(ElementCount(tag), c.elementCount);
    }
}

// The rows show a start bit and a count of bits: bits 6 to 9 reach into a second byte, while a
// single bit at 7 stays in one. In the last row, 7 + 2147483647 exceeds the 32-bit range, so the
// expected 268435457 requires a computation that does not overflow.
TEST(TagsAddressing, BytesSpanned) {
    EXPECT_EQ(BytesSpanned(6, 4), 2);
    EXPECT_EQ(BytesSpanned(0, 8), 1);
    EXPECT_EQ(BytesSpanned(7, 1), 1);
    EXPECT_EQ(BytesSpanned(7, 2), 2);
    EXPECT_EQ(BytesSpanned(7, 2147483647), 268435457);  // no 32-bit overflow
}

// SelectItem(1) on a clone of the four-element array moves the index from 2 to 3 and makes the
// clone a one-element scalar, so its byte offset is 3 × 4 = 12.
TEST(TagsAddressing, SelectItemTurnsAnArrayCloneIntoOneElement) {
    ParsedTag parsed = Parse("Ilvet", "LED1?2?unsignedInt-4");
    ASSERT_TRUE(parsed.parsed);
    BoundaryHandle<ITag> clone(parsed.tag->Clone());
    auto& item = static_cast<Tag_TAVO&>(*clone);
    ASSERT_TRUE(item.SelectItem(1));
    EXPECT_EQ(item.Index(), 3);
    EXPECT_EQ(item.Subindex(), 0);
    EXPECT_EQ(item.DataType(), kTypeUnsignedInt);
    EXPECT_EQ(item.ElementType(), 0);
    EXPECT_EQ(item.Size(), 4);
    EXPECT_EQ(item.ByteOffset(), 12);
    // The original is untouched.
    EXPECT_EQ(parsed.tag->Index(), 2);
    EXPECT_EQ(parsed.tag->Size(), 16);
}

// On bit-addressed memory each item is one bit: item 2 from index 14 gives 16, which is byte 2,
// bit 0. On RET_MEM each item moves the index by the element size: 5 + 3 × 2 = 11.
TEST(TagsAddressing, SelectItemOnBitsAndSmallerElements) {
    ParsedTag bits = Parse("Test", "BITS?14?boolean-3");
    ASSERT_TRUE(bits.parsed);
    ASSERT_TRUE(bits.tag->SelectItem(2));
    EXPECT_EQ(bits.tag->Index(), 16);
    EXPECT_EQ(bits.tag->DataType(), kTypeBoolean);
    EXPECT_EQ(bits.tag->Size(), 1);
    EXPECT_EQ(bits.tag->ByteOffset(), 2);
    EXPECT_EQ(bits.tag->BitOffset(), 0);

    ParsedTag shorts = Parse("Gostel", "RET_MEM?5?short-4");
    ASSERT_TRUE(shorts.parsed);
    ASSERT_TRUE(shorts.tag->SelectItem(3));
    EXPECT_EQ(shorts.tag->Index(), 11);
    EXPECT_EQ(shorts.tag->Subindex(), 0);
    EXPECT_EQ(shorts.tag->ByteOffset(), 11);
    EXPECT_EQ(shorts.tag->Size(), 2);
}

// A scalar has no items, so SelectItem refuses even index 0 and sets no error text.
TEST(TagsAddressing, SelectItemOnAScalarChangesNothing) {
    ParsedTag parsed = Parse("Olvar", "T1?0.1?int");
    ASSERT_TRUE(parsed.parsed);
    EXPECT_FALSE(parsed.tag->SelectItem(0));
    EXPECT_EQ(parsed.tag->Index(), 0);
    EXPECT_EQ(parsed.tag->Subindex(), 1);
    EXPECT_EQ(parsed.tag->DataType(), kTypeInt);
    EXPECT_EQ(parsed.tag->Size(), 4);
    EXPECT_TRUE(parsed.tag->ErrorText().empty());
}

// The spaced fields and the hexadecimal index parse to 16. An error text set before cloning must
// carry over, and the pointer comparison requires the copied specification to live in its own
// buffer.
TEST(TagsAddressing, CloneCopiesEverythingAndIsIndependent) {
    ParsedTag parsed = Parse("Gostel", " RET_MEM ? 0x10 ?short(swap2, neg) ");
    ASSERT_TRUE(parsed.parsed);
    parsed.tag->SetErrorText("earlier error");
    BoundaryHandle<ITag> clone(parsed.tag->Clone());
    auto& copy = static_cast<Tag_TAVO&>(*clone);
    EXPECT_STREQ(copy.Specification(), " RET_MEM ? 0x10 ?short(swap2, neg) ");
    EXPECT_NE(copy.Specification(), parsed.tag->Specification());
    EXPECT_EQ(copy.Modifiers(), parsed.tag->Modifiers());
    EXPECT_EQ(copy.ErrorText(), "earlier error");
    EXPECT_EQ(copy.Index(), 16);
    EXPECT_EQ(copy.GetMemoryType(), parsed.tag->GetMemoryType());
    EXPECT_EQ(copy.GetModelFamily(), parsed.tag->GetModelFamily());
    EXPECT_EQ(copy.Group(), -1);

    parsed.tag.reset();  // destroying the original leaves the copy intact
    const std::uint8_t value[2] = {0x34, 0x12};
    std::uint8_t device[2] = {};
    ASSERT_TRUE(copy.Convert(value, device, true));
    // swap2 then neg: 0x3412 negated is 0xCBEE.
    EXPECT_EQ(device[0], 0xEE);
    EXPECT_EQ(device[1], 0xCB);
}

// The same int type is read-only under A1 and writable under D1, so the flags depend only on the
// memory name.
TEST(TagsAddressing, ReadOnlyAndWriteOnlyComeFromTheMemoryType) {
    struct Case {
        const char* model;
        const char* specification;
        bool readOnly;
        bool writeOnly;
    };
    constexpr Case kCases[] = {
        {"Olvar", "A1?0?int", true, false},
        {"Olvar", "D1?0?int", false, false},
        {"Jorm", "WIFI_PW?0?string-4", false, true},
    };
    for (const Case& c : kCases) {
        ParsedTag parsed = Parse(c.model, c.specification);
        ASSERT_TRUE(parsed.parsed) << c.specification;
        EXPECT_EQ(parsed.tag->IsReadOnly(), c.readOnly) << c.specification;
        EXPECT_EQ(parsed.tag->IsWriteOnly(), c.writeOnly) << c.specification;
    }
}

}  // namespace
}  // namespace tavo::test
