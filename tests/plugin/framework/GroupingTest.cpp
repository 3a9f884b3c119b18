// Grouping rules, ordering and element limits of the generic protocol.
#include <gtest/gtest.h>

#include "MemoryProtocol.h"

namespace tavo {
namespace {

using harness::MakeMemoryType;
using harness::MemoryProtocol;
using harness::TestTag;

// A second tag may share the first tag's request only if it is in the same memory type, is
// ungrouped and does not lie before the first tag. Its span, from the first tag's item to its own
// last item, must also fit the limit: 4 items for reads and 2 for writes here.
TEST(Grouping, CanShareRequestMeasuresTheSpanAgainstTheLimit) {
    const MemoryType dwords = MakeMemoryType(kTypeUnsignedInt, 4, 2);
    // Built with the same arguments as dwords, yet the table expects it never to share, so sharing
    // depends on which memory type a tag has, not on equal fields.
    const MemoryType other = MakeMemoryType(kTypeUnsignedInt, 4, 2);
    MemoryProtocol protocol;
    TestTag first(dwords, kTypeUnsignedInt, 10);
    struct Case {
        TestTag tag;
        bool read;
        bool write;
    };
    const Case cases[] = {
        {TestTag(dwords, kTypeUnsignedInt, 10), true, true},              // span 1
        {TestTag(dwords, kTypeUnsignedInt, 13), true, false},             // span 4
        {TestTag(dwords, kTypeUnsignedInt, 14), false, false},            // span 5
        {TestTag(dwords, kTypeUnsignedShort, 13, 1), true, false},        // bytes 2..3 of item 13
        {TestTag(dwords, kTypeUnsignedInt, 9), false, false},             // before the first tag
        {TestTag(other, kTypeUnsignedInt, 10), false, false},             // another memory type
        {TestTag(dwords, kTypeBoolean, 11, 31), true, true},              // bit 31 of item 11: span 2
        {TestTag(dwords, kTypeUnsignedIntArray, 10, 0, 2), true, true},   // span 2
        {TestTag(dwords, kTypeUnsignedIntArray, 11, 0, 3), true, false},  // span 4
    };
    for (const Case& c : cases) {
        TestTag tag = c.tag;  // the table's tags are const
        EXPECT_EQ(protocol.CanShareRequest(&first, &tag, false), c.read) << tag.Index() << '.' << tag.Subindex();
        EXPECT_EQ(protocol.CanShareRequest(&first, &tag, true), c.write) << tag.Index() << '.' << tag.Subindex();
    }

    TestTag grouped(dwords, kTypeUnsignedInt, 10);
    grouped.SetGroup(3);
    // A tag in group 3 is refused even at the first tag's own index.
    EXPECT_FALSE(protocol.CanShareRequest(&first, &grouped, false));

    // In a bit-addressed memory type the span counts the other tag's bits.
    const MemoryType bits = MakeMemoryType(kTypeBoolean, 8, 8);
    TestTag bit0(bits, kTypeBoolean, 0);
    TestTag bits4(bits, kTypeBooleanArray, 4, 0, 4);
    TestTag bits5(bits, kTypeBooleanArray, 4, 0, 5);
    // bit0 together with bits 4..7 spans 8 bits, the read limit of this memory type; five bits
    // from bit 4 reach bit 8 and make a span of 9.
    EXPECT_TRUE(protocol.CanShareRequest(&bit0, &bits4, false));
    EXPECT_FALSE(protocol.CanShareRequest(&bit0, &bits5, false));
}

TEST(Grouping, ElementLimits) {
    MemoryProtocol protocol;
    const MemoryType dwords = MakeMemoryType(kTypeUnsignedInt, 5, 0);
    const MemoryType bits = MakeMemoryType(kTypeBoolean, 5, 7);
    const MemoryType doubles = MakeMemoryType(kTypeDouble, 16777215, 16777215);
    TestTag dword(dwords, kTypeUnsignedInt, 0);
    TestTag bit(bits, kTypeBoolean, 0);
    TestTag big(doubles, kTypeDouble, 0);

    // The 4 passed as the read limit counts elements: a 4-byte memory type with a limit of 5 gives
    // 5 elements, and a write limit of 0 gives 0.
    EXPECT_EQ(protocol.GetMaxElementsPerRequest(&dword, false), 5);
    EXPECT_EQ(protocol.GetMaxElementsPerRequest(&dword, true), 0);
    // Five 4-byte items allow 5 * 4 * 8 = 160 bits per read; a write limit of 0 allows no bits.
    EXPECT_EQ(protocol.GetMaxBitsPerRequest(&dword, false), 5 * 4 * 8);
    EXPECT_EQ(protocol.GetMaxBitsPerRequest(&dword, true), 0);
    // In a boolean memory type each element is one bit, so the limits 5 and 7 come back unchanged
    // as bit limits.
    EXPECT_EQ(protocol.GetMaxBitsPerRequest(&bit, false), 5);
    EXPECT_EQ(protocol.GetMaxBitsPerRequest(&bit, true), 7);
    // 16777215 doubles of 64 bits give 1073741760 bits, still within a signed 32-bit int.
    EXPECT_EQ(protocol.GetMaxBitsPerRequest(&big, true), 16777215 * 64);
}

TEST(Grouping, GroupsNeedGroupableTypesAndRoom) {
    MemoryProtocol protocol;
    MemoryType groupable = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    groupable.groupable = true;
    const MemoryType plain = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    ModelFamily family;
    // Any tag built with &family gets these limits: at most 3 tags and 8 bytes per group.
    family.maxGroupTags = 3;
    family.maxGroupBytes = 8;

    TestTag a(groupable, kTypeUnsignedShort, 0, 0, 1, {}, &family);
    TestTag b(groupable, kTypeUnsignedInt, 4, 0, 1, {}, &family);
    TestTag c(groupable, kTypeUnsignedShort, 8, 0, 1, {}, &family);
    TestTag d(groupable, kTypeUnsignedByte, 12, 0, 1, {}, &family);
    TestTag lone(plain, kTypeUnsignedByte, 0, 0, 1, {}, &family);
    TestTag elsewhere(groupable, kTypeUnsignedByte, 0, 0, 1, {}, &family);
    elsewhere.SetGroup(2);

    EXPECT_EQ(protocol.GetMaxGroupTags(&a), 3);
    EXPECT_EQ(protocol.GetMaxGroupBytes(&a), 8);
    // An ungrouped tag reports group -1.
    EXPECT_EQ(protocol.GetTagGroup(&a), -1);
    EXPECT_TRUE(protocol.CanGroupTogether(&a, &b));
    EXPECT_FALSE(protocol.CanGroupTogether(&a, &lone));
    // A plain memory type or a tag already in another group keeps the pair apart.
    EXPECT_FALSE(protocol.CanGroupTogether(&a, &elsewhere));

    ITag* group[] = {&a, &b, &c};
    EXPECT_TRUE(protocol.CanJoinGroup(group, 0, &b));   // the first tag is consulted at count 0
    EXPECT_TRUE(protocol.CanJoinGroup(group, 1, &b));   // 2 + 4 bytes
    EXPECT_TRUE(protocol.CanJoinGroup(group, 2, &c));   // 2 + 4 + 2 bytes
    EXPECT_FALSE(protocol.CanJoinGroup(group, 2, &b));  // 2 + 4 + 4 bytes
    EXPECT_FALSE(protocol.CanJoinGroup(group, 3, &d));  // three tags already
    EXPECT_FALSE(protocol.CanJoinGroup(group, 1, &lone));
    EXPECT_FALSE(protocol.CanJoinGroup(group, 1, &elsewhere));

    // Without family limits nothing can be grouped.
    TestTag noFamily(groupable, kTypeUnsignedByte, 0);
    EXPECT_EQ(protocol.GetMaxGroupTags(&noFamily), 0);
    // Without a family the tag limit is 0, so the tag cannot join even an empty group.
    EXPECT_FALSE(protocol.CanJoinGroup(group, 0, &noFamily));
}

// Equal positions must precede in neither direction, and exactly one of two different positions
// must come first.
TEST(Grouping, TagPrecedesIsAStrictOrder) {
    MemoryProtocol protocol;
    const MemoryType first = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    const MemoryType second = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    TestTag low(first, kTypeBoolean, 2, 1);
    TestTag high(first, kTypeBoolean, 2, 6);
    TestTag same(first, kTypeBoolean, 2, 6);
    TestTag later(first, kTypeUnsignedByte, 3);
    TestTag grouped(first, kTypeUnsignedByte, 0);
    grouped.SetGroup(5);
    TestTag x(first, kTypeUnsignedByte, 9);
    TestTag y(second, kTypeUnsignedByte, 0);

    // Same byte: bit 1 comes before bit 6.
    EXPECT_TRUE(protocol.TagPrecedes(&low, &high));
    EXPECT_FALSE(protocol.TagPrecedes(&high, &low));
    EXPECT_FALSE(protocol.TagPrecedes(&high, &same));
    EXPECT_TRUE(protocol.TagPrecedes(&high, &later));
    // The grouped tag at index 0 still comes after the ungrouped tag at index 3.
    EXPECT_TRUE(protocol.TagPrecedes(&later, &grouped));                    // group -1 first
    // The test does not fix which memory type comes first, only that exactly one direction holds.
    EXPECT_NE(protocol.TagPrecedes(&x, &y), protocol.TagPrecedes(&y, &x));  // memory types in a fixed order
}

TEST(Grouping, FollowsDirectlyComparesBitAddresses) {
    MemoryProtocol protocol;
    const MemoryType bytes = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    // Byte 10, bit 6 is bit address 10 * 8 + 6 = 86, so four bits end at 89, and byte 11, bit 2 is
    // 90, directly next.
    TestTag bits(bytes, kTypeBooleanArray, 10, 6, 4);  // bits 86..89
    TestTag next(bytes, kTypeBoolean, 11, 2);          // bit 90
    TestTag word(bytes, kTypeUnsignedShort, 12);       // bytes 12, 13
    TestTag after(bytes, kTypeUnsignedByte, 14);
    EXPECT_TRUE(protocol.FollowsDirectly(&next, &bits));
    EXPECT_FALSE(protocol.FollowsDirectly(&bits, &next));
    EXPECT_TRUE(protocol.FollowsDirectly(&after, &word));
    // The word starts at bit 96, not at bit 91 where bit 90 ends.
    EXPECT_FALSE(protocol.FollowsDirectly(&word, &next));
}

TEST(Grouping, BitOperationsFollowTheMemoryType) {
    MemoryProtocol protocol;
    MemoryType flags = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    flags.bitWrites = true;
    TestTag boolean(flags, kTypeBoolean, 0, 3);
    TestTag byte(flags, kTypeUnsignedByte, 0);
    EXPECT_TRUE(protocol.UsesBitWrites(&boolean));
    // In the same memory type only the boolean tag uses bit writes; a whole byte does not.
    EXPECT_FALSE(protocol.UsesBitWrites(&byte));
    EXPECT_FALSE(protocol.NeedsPreRead(&boolean));  // bit writes touch only the tag's bits
    EXPECT_FALSE(protocol.UsesBitReads(&boolean));
}

}  // namespace
}  // namespace tavo
