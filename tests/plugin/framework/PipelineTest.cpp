// The generic read/write pipeline over an in-memory device: request splitting,
// pre-reads of partly covered items, booleans inside bytes, refusals, byte
// swaps, array items, stamped reads and per-tag results.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "MemoryProtocol.h"
#include "tags/TimeStamp.h"

namespace tavo {
namespace {

using harness::DeviceCall;
using harness::MakeMemoryType;
using harness::MemoryProtocol;
using harness::TestTag;
using Calls = std::vector<DeviceCall>;
using Bytes = std::vector<std::uint8_t>;

// Sets each byte to its own index modulo 256, so read bytes show where they came from.
void FillCounting(MemoryProtocol& device) { std::iota(device.memory.begin(), device.memory.end(), std::uint8_t{0}); }

// The caller keeps from + count inside memory; nothing here checks the range.
Bytes MemoryAt(const MemoryProtocol& device, std::size_t from, std::size_t count) {
    return Bytes(device.memory.begin() + from, device.memory.begin() + from + count);
}

TEST(Pipeline, ReadSplitsIntoRequestsOfTheReadLimit) {
    const MemoryType bytes = MakeMemoryType(kTypeUnsignedByte, 8, 8);
    MemoryProtocol device;
    FillCounting(device);
    TestTag tag(bytes, kTypeBinaryArray, 5, 0, 20);

    Bytes value(20);
    ASSERT_TRUE(device.ReadTag(&tag, value.data()));
    // With a read limit of 8 byte items, the 20 bytes from item 5 go out as 8 + 8 + 4 at items 5,
    // 13 and 21.
    EXPECT_EQ(device.calls, (Calls{{'R', 5, 8}, {'R', 13, 8}, {'R', 21, 4}}));
    EXPECT_EQ(value, MemoryAt(device, 5, 20));
}

TEST(Pipeline, RequestLimitOfZeroMeansOneItemPerRequest) {
    const MemoryType words = MakeMemoryType(kTypeUnsignedShort, 0, 0);
    MemoryProtocol device;
    TestTag tag(words, kTypeShortArray, 4, 0, 3);
    EXPECT_EQ(device.GetMaxElementsPerRequest(&tag, true), 0);

    const std::int16_t value[3] = {0x0102, 0x0304, -2};
    ASSERT_TRUE(device.WriteTag(&tag, value));
    // Each short goes out alone. Item 4 of 2-byte items starts at byte 8, and memory holds each
    // value low byte first: 0x0102 as 02 01 and -2 as fe ff.
    EXPECT_EQ(device.calls, (Calls{{'W', 4, 1}, {'W', 5, 1}, {'W', 6, 1}}));
    EXPECT_EQ(MemoryAt(device, 8, 6), (Bytes{0x02, 0x01, 0x04, 0x03, 0xfe, 0xff}));

    device.calls.clear();
    std::int16_t back[3] = {};
    ASSERT_TRUE(device.ReadTag(&tag, back));
    EXPECT_EQ(device.calls, (Calls{{'R', 4, 1}, {'R', 5, 1}, {'R', 6, 1}}));
    EXPECT_EQ(std::memcmp(back, value, sizeof value), 0);
}

TEST(Pipeline, PartialItemIsReadBeforeItIsWritten) {
    const MemoryType dwords = MakeMemoryType(kTypeUnsignedInt, 16, 16);
    MemoryProtocol device;
    FillCounting(device);
    TestTag tag(dwords, kTypeUnsignedShort, 2, 1);  // bytes 2 and 3 of item 2 (off = 2, n = 1)
    ASSERT_TRUE(device.NeedsPreRead(&tag));

    const std::uint16_t value = 0xBEEF;
    ASSERT_TRUE(device.WriteTag(&tag, &value));
    // The write covers only half of item 2, so the item is read first and written back whole;
    // bytes 8 and 9 keep their counted values.
    EXPECT_EQ(device.calls, (Calls{{'R', 2, 1}, {'W', 2, 1}}));
    EXPECT_EQ(MemoryAt(device, 8, 4), (Bytes{8, 9, 0xEF, 0xBE}));
}

// Which items a write pre-reads when it covers its first and last item only in
// part: all at once when the write limit allows, else the first and the last.
TEST(Pipeline, HeadAndTailPreReads) {
    struct Case {
        std::int32_t writeLimit;
        std::int32_t count;  // bytes of the binary tag at index 1, subindex 1
        Calls expected;
    };
    // The tag starts at byte 1 of item 1, that is, byte 5. Six bytes end inside item 2, so both
    // items are partial: one read of 2 with limit 16, single reads with limit 2. Three bytes stay
    // in item 1. Seven bytes end exactly at the end of item 2, so only item 1 is read.
    const Case cases[] = {
        {16, 6, {{'R', 1, 2}, {'W', 1, 2}}},
        {2, 6, {{'R', 1, 1}, {'R', 2, 1}, {'W', 1, 2}}},
        {16, 3, {{'R', 1, 1}, {'W', 1, 1}}},  // head partial, one item
        {16, 7, {{'R', 1, 1}, {'W', 1, 2}}},  // tail ends on the item boundary
    };
    for (const Case& c : cases) {
        const MemoryType dwords = MakeMemoryType(kTypeUnsignedInt, 16, c.writeLimit);
        MemoryProtocol device;
        FillCounting(device);
        TestTag tag(dwords, kTypeBinaryArray, 1, 1, c.count);
        const Bytes value(static_cast<std::size_t>(c.count), 0xAA);
        ASSERT_TRUE(device.WriteTag(&tag, value.data())) << c.count;
        EXPECT_EQ(device.calls, c.expected) << "limit " << c.writeLimit << ", " << c.count << " bytes";
        Bytes expected = MemoryAt(device, 4, 8);
        for (std::size_t k = 0; k < 8; ++k) {
            // Within the 8 bytes from byte 4, positions 1 up to 1 + count hold 0xAA and the rest
            // keep their counted value 4 + k.
            expected[k] = (k >= 1 && k < 1u + c.count) ? 0xAA : static_cast<std::uint8_t>(4 + k);
        }
        EXPECT_EQ(MemoryAt(device, 4, 8), expected) << c.count;
    }
}

TEST(Pipeline, BooleanInsideAByteChangesOnlyItsBit) {
    const MemoryType bytes = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    MemoryProtocol device;
    device.memory[10] = 0xF0;
    TestTag bit3(bytes, kTypeBoolean, 10, 3);
    TestTag bit5(bytes, kTypeBoolean, 10, 5);
    ASSERT_TRUE(device.NeedsPreRead(&bit3));

    const std::uint8_t one = 1, zero = 0;
    ASSERT_TRUE(device.WriteTag(&bit3, &one));
    ASSERT_TRUE(device.WriteTag(&bit5, &zero));
    EXPECT_EQ(device.calls, (Calls{{'R', 10, 1}, {'W', 10, 1}, {'R', 10, 1}, {'W', 10, 1}}));
    // 0xF0 with bit 3 set is 0xF8, and clearing bit 5 gives 1101 1000 = 0xD8; each boolean write
    // first reads its byte.
    EXPECT_EQ(device.memory[10], 0xD8);

    std::uint8_t read = 7;
    ASSERT_TRUE(device.ReadTag(&bit3, &read));
    EXPECT_EQ(read, 1);
}

TEST(Pipeline, BooleansAcrossAByteBoundary) {
    const MemoryType bytes = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    MemoryProtocol device;
    device.memory[10] = 0x0F;
    device.memory[11] = 0xF0;
    TestTag bits(bytes, kTypeBooleanArray, 10, 6, 4);  // bits 6, 7 of byte 10 and 0, 1 of byte 11

    const std::uint8_t value[4] = {1, 1, 1, 1};
    ASSERT_TRUE(device.WriteTag(&bits, value));
    EXPECT_EQ(device.calls, (Calls{{'R', 10, 2}, {'W', 10, 2}}));
    // Setting bits 6 and 7 of 0x0F gives 0xCF, and bits 0 and 1 of 0xF0 give 0xF3; both bytes are
    // read and written in a single request each.
    EXPECT_EQ(MemoryAt(device, 10, 2), (Bytes{0xCF, 0xF3}));
}

TEST(Pipeline, WriteRefusals) {
    struct Case {
        const char* what;
        MemoryType memoryType;
        std::int32_t index;
        const char* text;
    };
    MemoryType readOnly = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    readOnly.readOnly = true;
    // The fourth argument bounds the usable items. A short at item 10 spans items 10 and 11, so a
    // bound of 10 refuses it, while a bound of 11, as below, lets it fit.
    const Case cases[] = {
        {"read-only", readOnly, 0, "writing to read_only type"},
        {"last item past maxIndex", MakeMemoryType(kTypeUnsignedByte, 16, 16, 10), 10,
         "writing after the end of memory type"},
    };
    for (const Case& c : cases) {
        MemoryProtocol device;
        TestTag tag(c.memoryType, kTypeUnsignedShort, c.index);  // two items
        const std::uint16_t value = 1;
        EXPECT_FALSE(device.WriteTag(&tag, &value)) << c.what;
        EXPECT_EQ(device.GetLastErrorCode(), -1) << c.what;
        EXPECT_STREQ(device.GetLastErrorText(), c.text) << c.what;
        // Both refusals come before any device call.
        EXPECT_TRUE(device.calls.empty()) << c.what;
    }

    const MemoryType lastFits = MakeMemoryType(kTypeUnsignedByte, 16, 16, 11);
    MemoryProtocol device;
    TestTag tag(lastFits, kTypeUnsignedShort, 10);
    const std::uint16_t value = 0x0201;
    EXPECT_TRUE(device.WriteTag(&tag, &value));
    EXPECT_EQ(MemoryAt(device, 10, 2), (Bytes{1, 2}));
}

TEST(Pipeline, ConversionFailuresHaveTheirOwnTexts) {
    const MemoryType bytes = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    MemoryProtocol device;
    // An unknown modifier makes the conversion fail with code -9, and the text names the
    // direction; the write fails before reaching the device.
    TestTag tag(bytes, kTypeShort, 0, 0, 1, {"nosuchmodifier"});
    std::int16_t value = 5;
    EXPECT_FALSE(device.ReadTag(&tag, &value));
    EXPECT_EQ(device.GetLastErrorCode(), -9);
    EXPECT_STREQ(device.GetLastErrorText(), "read conversion error");
    device.calls.clear();
    EXPECT_FALSE(device.WriteTag(&tag, &value));
    EXPECT_EQ(device.GetLastErrorCode(), -9);
    EXPECT_STREQ(device.GetLastErrorText(), "write conversion error");
    EXPECT_TRUE(device.calls.empty());
}

TEST(Pipeline, DeviceFailureStopsAndKeepsItsError) {
    const MemoryType bytes = MakeMemoryType(kTypeUnsignedByte, 2, 2);
    MemoryProtocol device;
    TestTag tag(bytes, kTypeBinaryArray, 0, 0, 6);
    const Bytes value(6, 0x55);
    device.failOnCall = 1;
    EXPECT_FALSE(device.WriteTag(&tag, value.data()));
    // failOnCall = 1 lets call 0 through and fails call 1. The failed call is still recorded but
    // writes nothing, and the third request is never sent.
    EXPECT_EQ(device.calls, (Calls{{'W', 0, 2}, {'W', 2, 2}}));
    EXPECT_EQ(device.GetLastErrorCode(), MemoryProtocol::kDeviceFailureCode);
    EXPECT_STREQ(device.GetLastErrorText(), MemoryProtocol::kDeviceFailureText);
    EXPECT_EQ(MemoryAt(device, 0, 4), (Bytes{0x55, 0x55, 0, 0}));  // nothing undone

    device.calls.clear();
    device.failOnCall = 0;
    Bytes read(6);
    EXPECT_FALSE(device.ReadTag(&tag, read.data()));
    // With failOnCall = 0 the first read fails and no further request follows.
    EXPECT_EQ(device.calls.size(), 1u);
}

TEST(Pipeline, WriteBlockNeedsWholeItems) {
    MemoryType dwords = MakeMemoryType(kTypeUnsignedInt, 1, 1);
    dwords.readOnly = true;  // a block write passes the items as they are, unchecked
    MemoryProtocol device;
    TestTag tag(dwords, kTypeUnsignedInt, 3);
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};

    // Six bytes are not whole 4-byte items, and a byte tag at subindex 1 does not start an item;
    // both are refused before any call.
    EXPECT_FALSE(device.WriteBlock(&tag, data.data(), 6));
    EXPECT_EQ(device.GetLastErrorCode(), -1);
    EXPECT_STREQ(device.GetLastErrorText(), "Writing block not on native type boundary");
    TestTag inside(dwords, kTypeUnsignedByte, 3, 1);
    EXPECT_FALSE(device.WriteBlock(&inside, data.data(), 4));
    EXPECT_TRUE(device.calls.empty());

    EXPECT_TRUE(device.WriteBlock(&tag, data.data(), 8));
    // Eight bytes are 2 whole items, written from item 3 (bytes 12..19) despite the read-only
    // flag.
    EXPECT_EQ(device.calls, (Calls{{'W', 3, 2}}));
    EXPECT_EQ(MemoryAt(device, 12, 8), data);
}

TEST(Pipeline, DeviceSwapsApplyToWholeItems) {
    MemoryType swapped = MakeMemoryType(kTypeUnsignedShort, 16, 16);
    swapped.deviceSwap2 = true;
    MemoryProtocol device;
    device.memory[4] = 0x12;
    device.memory[5] = 0x34;
    TestTag tag(swapped, kTypeUnsignedShort, 2);
    std::uint16_t value = 0;
    ASSERT_TRUE(device.ReadTag(&tag, &value));
    // A 2-byte swap reverses each item, so device bytes 12 34 read as 0x1234, and 0xA1B2 is stored
    // as A1 B2.
    EXPECT_EQ(value, 0x1234);
    value = 0xA1B2;
    ASSERT_TRUE(device.WriteTag(&tag, &value));
    EXPECT_EQ(MemoryAt(device, 4, 2), (Bytes{0xA1, 0xB2}));

    struct Case {
        bool MemoryType::*attribute;
        const char* text;
    };
    for (const Case& c : {Case{&MemoryType::deviceSwap4, "swap4 on incorrect buffer size"},
                          Case{&MemoryType::deviceSwap8, "swap8 on incorrect buffer size"}}) {
        MemoryType misfit = MakeMemoryType(kTypeUnsignedShort, 16, 16);
        misfit.*c.attribute = true;
        TestTag word(misfit, kTypeUnsignedShort, 2);
        EXPECT_FALSE(device.ReadTag(&word, &value));
        // A 4- or 8-byte swap on 2-byte items fails with code 0, and only the text names the swap.
        EXPECT_EQ(device.GetLastErrorCode(), 0);
        EXPECT_STREQ(device.GetLastErrorText(), c.text);
    }
    MemoryType odd = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    odd.deviceSwap2 = true;
    TestTag oddTag(odd, kTypeUnsignedByte, 0);
    // A 2-byte swap on 1-byte items fails the same way.
    EXPECT_FALSE(device.ReadTag(&oddTag, &value));
    EXPECT_STREQ(device.GetLastErrorText(), "swap2 on incorrect buffer size");
}

TEST(Pipeline, BitAddressedMemoryReadsWholeBytesAndWritesOnlyItsBits) {
    const MemoryType bits = MakeMemoryType(kTypeBoolean, 64, 64);
    MemoryProtocol device;
    device.memory[1] = 0b1010'0000;  // bits 13 and 15 set
    TestTag tag(bits, kTypeBooleanArray, 13, 0, 3);
    ASSERT_FALSE(device.NeedsPreRead(&tag));

    std::uint8_t value[3] = {9, 9, 9};
    ASSERT_TRUE(device.ReadTag(&tag, value));
    // Bits 13..15 lie in byte 1. The read fetches the whole byte as 8 one-bit items from bit 8,
    // while the write below sends only the 3 bits from 13.
    EXPECT_EQ(device.calls, (Calls{{'R', 8, 8}}));
    EXPECT_EQ(Bytes(value, value + 3), (Bytes{1, 0, 1}));

    device.calls.clear();
    const std::uint8_t inverted[3] = {0, 1, 0};
    ASSERT_TRUE(device.WriteTag(&tag, inverted));
    EXPECT_EQ(device.calls, (Calls{{'W', 13, 3}}));
    // Changing bits 13..15 from 1, 0, 1 to 0, 1, 0 clears bits 5 and 7 of byte 1 and sets bit 6.
    EXPECT_EQ(device.memory[1], 0b0100'0000);
}

// Requests of a bit-addressed memory type need not end on a byte: each one
// continues at the bit where the one before stopped.
TEST(Pipeline, BitAddressedRequestsContinueMidByte) {
    const MemoryType bits = MakeMemoryType(kTypeBoolean, 5, 3);
    MemoryProtocol device;
    device.memory = {0x00, 0b1010'0110, 0b0101'1001, 0x00};
    TestTag tag(bits, kTypeBooleanArray, 9, 0, 14);  // bits 9..22

    std::uint8_t value[14] = {};
    ASSERT_TRUE(device.ReadTag(&tag, value));
    // Reads round out to whole bytes, bits 8..23, in steps of the read limit 5, so the last read
    // covers bit 23 alone. Writes cover exactly bits 9..22 in steps of 3.
    EXPECT_EQ(device.calls, (Calls{{'R', 8, 5}, {'R', 13, 5}, {'R', 18, 5}, {'R', 23, 1}}));
    // Bit 9 is bit 1 of 0b1010'0110, giving 1, 1, 0, 0, 1, 0, 1 for bits 9..15; bits 16..22 come
    // from bits 0..6 of byte 2.
    EXPECT_EQ(Bytes(value, value + 14), (Bytes{1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1}));

    device.calls.clear();
    std::uint8_t inverted[14];
    for (std::size_t k = 0; k < 14; ++k) {
        inverted[k] = value[k] != 0 ? 0 : 1;
    }
    ASSERT_TRUE(device.WriteTag(&tag, inverted));
    EXPECT_EQ(device.calls, (Calls{{'W', 9, 3}, {'W', 12, 3}, {'W', 15, 3}, {'W', 18, 3}, {'W', 21, 2}}));
    // Only the tag's bits flip: bit 0 of byte 1 and bit 7 of byte 2 keep their 0.
    EXPECT_EQ(MemoryAt(device, 0, 4), (Bytes{0x00, 0b0101'1000, 0b0010'0110, 0x00}));
}

TEST(Pipeline, BitReadsAndWritesGoThroughTheBitOperations) {
    MemoryType bits = MakeMemoryType(kTypeBoolean, 2, 3);
    bits.bitReads = true;
    bits.bitWrites = true;
    MemoryProtocol device;
    device.memory[1] = 0b1010'0000;
    TestTag tag(bits, kTypeBooleanArray, 13, 0, 5);
    EXPECT_TRUE(device.UsesBitReads(&tag));
    EXPECT_TRUE(device.UsesBitWrites(&tag));

    std::uint8_t value[5] = {};
    ASSERT_TRUE(device.ReadTag(&tag, value));
    // The bit operations take bit addresses and counts directly, 2 bits per read and 3 per write,
    // with no rounding to bytes.
    EXPECT_EQ(device.calls, (Calls{{'r', 13, 2}, {'r', 15, 2}, {'r', 17, 1}}));
    EXPECT_EQ(Bytes(value, value + 5), (Bytes{1, 0, 1, 0, 0}));

    device.calls.clear();
    const std::uint8_t ones[5] = {1, 1, 1, 1, 1};
    ASSERT_TRUE(device.WriteTag(&tag, ones));
    EXPECT_EQ(device.calls, (Calls{{'w', 13, 3}, {'w', 16, 2}}));
    // Setting bits 13..17 sets bits 5..7 of byte 1 and bits 0..1 of byte 2.
    EXPECT_EQ(MemoryAt(device, 1, 2), (Bytes{0b1110'0000, 0b0000'0011}));

    // Bit reads of a byte-sized memory type ask for 8 bits per byte.
    MemoryType byteBits = MakeMemoryType(kTypeUnsignedByte, 1, 1);
    byteBits.bitReads = true;
    TestTag word(byteBits, kTypeUnsignedShort, 4);
    device.calls.clear();
    std::uint16_t number = 0;
    ASSERT_TRUE(device.ReadTag(&word, &number));
    // Item 4 of a byte memory type is bit 32; with one item per request, each bit read asks for
    // that byte's 8 bits.
    EXPECT_EQ(device.calls, (Calls{{'r', 32, 8}, {'r', 40, 8}}));
}

TEST(Pipeline, LargeValuesUseTheHeapAndReadTheSame) {
    const MemoryType bytes = MakeMemoryType(kTypeUnsignedByte, 1000, 1000);
    MemoryProtocol device;
    FillCounting(device);
    // Sizes from 8 to 200 bytes are each read and then written reversed. Refilling memory after
    // each pass makes the next read expect the counting pattern again.
    for (std::int32_t size : {8, 64, 65, 100, 129, 200}) {
        TestTag tag(bytes, kTypeBinaryArray, 3, 0, size);
        Bytes value(static_cast<std::size_t>(size));
        ASSERT_TRUE(device.ReadTag(&tag, value.data())) << size;
        EXPECT_EQ(value, MemoryAt(device, 3, static_cast<std::size_t>(size))) << size;

        Bytes reversed(value.rbegin(), value.rend());
        ASSERT_TRUE(device.WriteTag(&tag, reversed.data())) << size;
        EXPECT_EQ(MemoryAt(device, 3, static_cast<std::size_t>(size)), reversed) << size;
        FillCounting(device);
    }
}

TEST(Pipeline, ArrayItems) {
    const MemoryType words = MakeMemoryType(kTypeUnsignedShort, 16, 16);
    MemoryProtocol device;
    FillCounting(device);
    TestTag array(words, kTypeUnsignedShortArray, 2, 0, 5);
    TestTag scalar(words, kTypeUnsignedShort, 2);

    std::uint16_t item = 0;
    // Index 5 is one past the last of 5 items, and -1 is refused too; a scalar tag gets a text of
    // its own. None of these reaches the device.
    EXPECT_FALSE(device.ReadArrayItem(&array, 5, &item));
    EXPECT_STREQ(device.GetLastErrorText(), "accessing array item out of range");
    EXPECT_FALSE(device.ReadArrayItem(&array, -1, &item));
    EXPECT_FALSE(device.WriteArrayItem(&scalar, 0, &item));
    EXPECT_EQ(device.GetLastErrorCode(), -1);
    EXPECT_STREQ(device.GetLastErrorText(), "accessing an array item where the tag is not array");
    EXPECT_TRUE(device.calls.empty());

    ASSERT_TRUE(device.ReadArrayItem(&array, 4, &item));
    // Item 4 of an array starting at item 2 is item 6, whose bytes hold 12 and 13 and read as
    // 0x0D0C.
    EXPECT_EQ(item, 0x0D0C);  // bytes 12 and 13: the fifth item

    // Without item access the whole array is read, patched and written back.
    device.calls.clear();
    const std::uint16_t patch = 0xFFEE;
    ASSERT_TRUE(device.WriteArrayItem(&array, 1, &patch));
    // Item 1 is item 3, bytes 6 and 7: all 5 items from item 2 are read, patched there and written
    // back.
    EXPECT_EQ(device.calls, (Calls{{'R', 2, 5}, {'W', 2, 5}}));
    EXPECT_EQ(MemoryAt(device, 4, 10), (Bytes{4, 5, 0xEE, 0xFF, 8, 9, 10, 11, 12, 13}));

    // With item access a copy of the tag addresses the one item.
    device.itemAccess = true;
    device.calls.clear();
    ASSERT_TRUE(device.WriteArrayItem(&array, 3, &patch));
    // Array item 3 is item 5; the read of item 1 then returns the 0xFFEE written before.
    EXPECT_EQ(device.calls, (Calls{{'W', 5, 1}}));
    device.calls.clear();
    ASSERT_TRUE(device.ReadArrayItem(&array, 1, &item));
    EXPECT_EQ(device.calls, (Calls{{'R', 3, 1}}));
    EXPECT_EQ(item, 0xFFEE);
}

TEST(Pipeline, MultiTagReadsReportPerTag) {
    const MemoryType bytes = MakeMemoryType(kTypeUnsignedByte, 16, 16);
    MemoryProtocol device;
    FillCounting(device);
    device.datagrams = true;
    TestTag word(bytes, kTypeUnsignedShort, 10);
    TestTag broken(bytes, kTypeUnsignedShort, 20, 0, 1, {"nosuchmodifier"});
    TestTag bits(bytes, kTypeBooleanArray, 30, 6, 4);  // 2 device bytes, 4 value bytes
    device.memory[30] = 0b0100'0000;
    device.memory[31] = 0b0000'0010;
    ITag* tags[] = {&word, &broken, &bits};

    Bytes values(2 + 2 + 4, 0xCC);
    std::int32_t results[3] = {};
    TimeStampMs times[3] = {};
    const TimeStampMs before = CurrentTimeMs();
    ASSERT_TRUE(device.ReadTagsStamped(tags, 3, values.data(), results, times));
    // Results are per tag: 1 for success and -9 for the conversion failure. The broken tag's 2
    // value bytes come back 0 instead of the 0xCC filled in, and all three tags share one time
    // stamp.
    EXPECT_EQ(std::vector<std::int32_t>(results, results + 3), (std::vector<std::int32_t>{1, -9, 1}));
    // The bit tag reads bits 6 and 7 of 0b0100'0000 as 1, 0, then bits 0 and 1 of 0b0000'0010 as
    // 0, 1.
    EXPECT_EQ(values, (Bytes{10, 11, 0, 0, 1, 0, 0, 1}));
    EXPECT_GE(times[0], before);
    EXPECT_EQ(times[1], times[0]);
    EXPECT_EQ(times[2], times[0]);

    // ReadTags keeps the results to itself.
    device.calls.clear();
    ASSERT_TRUE(device.ReadTags(tags, 3, values.data()));
    // ReadTags takes the same datagram path, recorded as one 'D' call for 3 tags.
    EXPECT_EQ(device.calls.front(), (DeviceCall{'D', 0, 3}));

    // Without datagrams the generic protocol refuses multi-tag reads.
    device.datagrams = false;
    TimeStampMs untouched[3] = {7, 7, 7};
    EXPECT_FALSE(device.ReadTagsStamped(tags, 3, values.data(), results, untouched));
    EXPECT_STREQ(device.GetLastErrorText(), "Reading datagram not supported");
    // The refusal leaves the time stamps untouched.
    EXPECT_EQ(untouched[0], 7u);
}

TEST(Pipeline, ReadRawBytesCopiesFromTheTagsOffset) {
    const MemoryType dwords = MakeMemoryType(kTypeUnsignedInt, 16, 16);
    MemoryProtocol device;
    FillCounting(device);
    TestTag tag(dwords, kTypeUnsignedByte, 1, 3);  // byte 7
    Bytes raw(3);
    TimeStampMs time = 0;
    ASSERT_TRUE(device.ReadRawBytesStamped(&tag, raw.data(), 3, &time));
    // Byte 3 of item 1 is byte 7, and three bytes reach byte 9 in item 2, so 2 items are requested
    // from item 1.
    EXPECT_EQ(device.calls, (Calls{{'R', 1, 2}}));
    EXPECT_EQ(raw, (Bytes{7, 8, 9}));
    EXPECT_NE(time, 0u);

    // A negative count is refused with a reason of its own, before any request.
    device.calls.clear();
    time = 0;
    EXPECT_FALSE(device.ReadRawBytesStamped(&tag, raw.data(), -1, &time));
    EXPECT_EQ(device.GetLastErrorCode(), -1);
    EXPECT_STREQ(device.GetLastErrorText(), "negative byte count");
    EXPECT_TRUE(device.calls.empty());
    // A refused count does not set the time stamp.
    EXPECT_EQ(time, 0u);
}

}  // namespace
}  // namespace tavo
