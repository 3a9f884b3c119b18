#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "StandInCatalogue.h"
#include "tags/BitPacking.h"
#include "tags/DataTypes.h"

namespace tavo::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// "12 ab 00" -> {0x12, 0xab, 0x00}
Bytes Hex(const std::string& text) {
    // Two hex digits make one byte and spaces are skipped; the loop's increment plus the one below
    // step past both digits.
    Bytes bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
        ++i;
    }
    return bytes;
}

// The source must hold Size() bytes when writing and StorageSize() bytes when reading, as the test
// loop asserts.
struct ConversionCase {
    const char* specification;  // under the Gostel stand-in (RET_MEM allows every type but object)
    bool toDevice;
    const char* source;
    const char* target;  // target before the conversion
    const char* result;  // target afterwards
    const char* error;   // empty when the conversion succeeds
};

// With int(bcd), 0x04d2 = 1234 becomes 34 12 00 00, and 0x05f5e0ff = 99999999 is the largest
// eight-digit value, so one more fails. Reading short(bcd) 12 34 gives 3412 = 0x0d54, stored as 54
// 0d. In short-2, the single element 10000 fails the whole conversion. swap4 on a 6-byte short-3
// fails because 6 is not a multiple of 4. swap4,neg writing 0x02010000 swaps to 0x102 and negates
// to fe fe ff ff.
const ConversionCase kConversionCases[] = {
    // Plain copies.
    {"RET_MEM?0?int", true, "d2 04 00 00", "ff ff ff ff", "d2 04 00 00", ""},
    {"RET_MEM?0?time", false, "01 02 03 04 05 06 07 08 09 0a", "00 00 00 00 00 00 00 00 00 00",
     "01 02 03 04 05 06 07 08 09 0a", ""},
    // Swaps.
    {"RET_MEM?0?string-4(swap2)", true, "41 42 43 44", "00 00 00 00", "42 41 44 43", ""},
    {"RET_MEM?0?string-4(swap2)", false, "42 41 44 43", "00 00 00 00", "41 42 43 44", ""},
    {"RET_MEM?0?short-3(swap4)", true, "01 02 03 04 05 06", "00 00 00 00 00 00", "00 00 00 00 00 00",
     "Conversion error at: swap4"},
    {"RET_MEM?0?short-3(swap2)", true, "01 02 03 04 05 06", "00 00 00 00 00 00", "02 01 04 03 06 05", ""},
    {"RET_MEM?0?int64(swap8)", true, "01 02 03 04 05 06 07 08", "00 00 00 00 00 00 00 00", "08 07 06 05 04 03 02 01",
     ""},
    {"RET_MEM?0?int(swap8)", false, "01 02 03 04", "aa aa aa aa", "aa aa aa aa", "Conversion error at: swap8"},
    {"RET_MEM?0?byte(swap2)", true, "01", "00", "00", "Conversion error at: swap2"},
    {"RET_MEM?0?time(swap2)", true, "01 02 03 04 05 06 07 08 09 0a", "00 00 00 00 00 00 00 00 00 00",
     "02 01 04 03 06 05 08 07 0a 09", ""},
    {"RET_MEM?0?short(swapnibble)", true, "12 ab", "00 00", "21 ba", ""},
    // bcd.
    {"RET_MEM?0?int(bcd)", true, "d2 04 00 00", "00 00 00 00", "34 12 00 00", ""},
    {"RET_MEM?0?int(bcd)", true, "ff e0 f5 05", "00 00 00 00", "99 99 99 99", ""},
    {"RET_MEM?0?int(bcd)", true, "00 e1 f5 05", "00 00 00 00", "00 00 00 00", "Conversion error at: bcd"},
    {"RET_MEM?0?int(bcd)", false, "99 99 99 99", "00 00 00 00", "ff e0 f5 05", ""},
    {"RET_MEM?0?int(bcd)", false, "0a 00 00 00", "00 00 00 00", "00 00 00 00", "Conversion error at: bcd"},
    {"RET_MEM?0?short(bcd)", false, "12 34", "00 00", "54 0d", ""},  // 3412
    {"RET_MEM?0?unsignedByte(bcd)", true, "63", "00", "99", ""},
    {"RET_MEM?0?unsignedByte(bcd)", true, "64", "00", "00", "Conversion error at: bcd"},
    {"RET_MEM?0?short-2(bcd)", true, "0c 00 10 27", "00 00 00 00", "00 00 00 00", "Conversion error at: bcd"},
    {"RET_MEM?0?double(bcd)", true, "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00",
     "Conversion error at: bcd"},
    {"RET_MEM?0?double(bcd)", false, "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00",
     "Conversion error at: bcd"},
    {"RET_MEM?0?time(bcd)", true, "00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00",
     "00 00 00 00 00 00 00 00 00 00", "Conversion error at: bcd"},
    // neg.
    {"RET_MEM?0?short-3(neg)", true, "01 00 ff ff 00 80", "00 00 00 00 00 00", "ff ff 01 00 00 80", ""},
    {"RET_MEM?0?unsignedInt(neg)", true, "01 00 00 00", "00 00 00 00", "00 00 00 00", "Conversion error at: neg"},
    {"RET_MEM?0?string-3(neg)", true, "01 80 00", "00 00 00", "ff 80 00", ""},
    {"RET_MEM?0?int64(neg)", false, "ff ff ff ff ff ff ff ff", "00 00 00 00 00 00 00 00", "01 00 00 00 00 00 00 00",
     ""},
    {"RET_MEM?0?float(neg)", true, "00 00 c0 3f", "00 00 00 00", "00 00 c0 bf", ""},  // 1.5 -> -1.5
    {"RET_MEM?0?float(neg)", true, "00 00 00 00", "00 00 00 00", "00 00 00 80", ""},  // 0.0 -> -0.0
    {"RET_MEM?0?double(neg)", false, "00 00 00 00 00 00 f0 bf", "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 f0 3f",
     ""},
    {"RET_MEM?0?boolean(neg)", true, "01", "00", "00", "Conversion error at: neg"},
    {"RET_MEM?0?time(neg)", true, "00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00",
     "00 00 00 00 00 00 00 00 00 00", "Conversion error at: neg"},
    // inv.
    {"RET_MEM?0?boolean-3(inv)", true, "01 00 07", "00", "02", ""},
    {"RET_MEM?0?boolean-3(inv)", false, "02", "00 00 00", "01 00 01", ""},
    {"RET_MEM?0?unsignedShort-2(inv)", true, "00 ff 0f f0", "00 00 00 00", "ff 00 f0 0f", ""},
    {"RET_MEM?0?binary-2(inv)", true, "01 02", "00 00", "fe fd", ""},
    {"RET_MEM?0?int(inv)", true, "01 00 00 00", "00 00 00 00", "00 00 00 00", "Conversion error at: inv"},
    // Modifier lists: writing applies them in order, reading in reverse.
    {"RET_MEM?0?int(swap4,neg)", true, "00 00 01 02", "00 00 00 00", "fe fe ff ff", ""},
    {"RET_MEM?0?int(swap4,neg)", false, "fe fe ff ff", "00 00 00 00", "00 00 01 02", ""},
    {"RET_MEM?0?int(swap4,foo)", true, "00 00 00 01", "aa aa aa aa", "aa aa aa aa", "Conversion error at: foo"},
    {"RET_MEM?0?int()", false, "00 00 00 01", "aa aa aa aa", "aa aa aa aa", "Conversion error at: "},
    {"RET_MEM?0?int(Swap2)", false, "00 00 00 01", "aa aa aa aa", "aa aa aa aa", "Conversion error at: Swap2"},
    // Booleans: only the tag's own bits change, and reads give 0 or 1.
    {"RET_MEM?10.6?boolean-4", true, "01 00 05 00", "00 ff", "40 fd", ""},
    {"RET_MEM?10.6?boolean-4", true, "00 01 00 01", "ff 00", "bf 02", ""},
    {"RET_MEM?10.6?boolean-4", false, "bf 02", "07 07 07 07", "00 01 00 01", ""},
    {"RET_MEM?10.3?boolean", false, "f7", "05", "00", ""},
    {"RET_MEM?10.3?boolean", false, "08", "05", "01", ""},
    {"RET_MEM?10.3?boolean", true, "ff", "00", "08", ""},
};

// neg works per element type: a short 0x8000 stays 0x8000, string bytes negate one by one, and
// floats flip the sign bit, so 0.0 becomes -0.0. With inv on booleans any nonzero value counts as
// 1 before the bit flips, so 01 00 07 packs to 0x02. A boolean-4 at 10.6 uses bits 6 and 7 of the
// first byte and bits 0 and 1 of the second.
TEST(TagsConversion, ValuesAndModifiers) {
    for (const ConversionCase& c : kConversionCases) {
        SCOPED_TRACE(std::string(c.specification) + (c.toDevice ? " writing " : " reading ") + c.source);
        ParsedTag parsed = Parse("Gostel", c.specification);
        ASSERT_TRUE(parsed.parsed) << parsed.tag->ErrorText();
        const Bytes source = Hex(c.source);
        Bytes target = Hex(c.target);
        // An empty expected error text means the conversion must succeed.
        const bool expectSuccess = c.error[0] == '\0';
        // A row with the wrong byte count is an error in the table, not a conversion result, so it
        // stops the test.
        ASSERT_EQ(source.size(), static_cast<std::size_t>(c.toDevice ? parsed.tag->Size() : parsed.tag->StorageSize()));
        EXPECT_EQ(parsed.tag->Convert(source.data(), target.data(), c.toDevice), expectSuccess);
        EXPECT_EQ(target, Hex(c.result));
        // This also runs on success, so a successful conversion must leave the error text empty.
        EXPECT_EQ(parsed.tag->ErrorText(), c.error);
    }
}

// Unpacking straight into the device bytes would overwrite bit 7 of the
// first byte before it is read.
TEST(TagsConversion, BooleansConvertInPlace) {
    ParsedTag parsed = Parse("Gostel", "RET_MEM?10.6?boolean-4");
    ASSERT_TRUE(parsed.parsed) << parsed.tag->ErrorText();
    Bytes bytes = Hex("bf 02 07 07");
    ASSERT_TRUE(parsed.tag->Convert(bytes.data(), bytes.data(), false));
    EXPECT_EQ(bytes, Hex("00 01 00 01"));
    // Writing 00 01 00 01 back over itself sets bit 7 of byte 0 (0x80) and bit 1 of byte 1 (0x02).
    // The trailing 00 01 lies outside the tag and stays.
    ASSERT_TRUE(parsed.tag->Convert(bytes.data(), bytes.data(), true));
    EXPECT_EQ(bytes, Hex("80 02 00 01"));
}

// On a byte array the two swap2 steps cancel, so each byte is negated in place: value[1] = 8
// becomes 0xf8. Sizes sit on both sides of 256. Odd sizes fail at swap2 and must leave every
// device byte at 0xaa.
TEST(TagsConversion, LargeValuesRoundTripThroughAHeapBuffer) {
    for (int size : {255, 256, 257, 1000}) {
        const std::string specification = "RET_MEM?0?byte-" + std::to_string(size) + "(swap2,neg,swap2)";
        ParsedTag parsed = Parse("Gostel", specification);
        ASSERT_TRUE(parsed.parsed) << specification;
        Bytes value(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<std::uint8_t>(i * 7 + 1);
        Bytes device(value.size(), 0xaa);
        Bytes back(value.size(), 0);
        if (size % 2 != 0) {
            EXPECT_FALSE(parsed.tag->Convert(value.data(), device.data(), true)) << size;
            EXPECT_EQ(device, Bytes(value.size(), 0xaa));
            continue;
        }
        ASSERT_TRUE(parsed.tag->Convert(value.data(), device.data(), true)) << size;
        EXPECT_EQ(device[1], static_cast<std::uint8_t>(-value[1])) << size;
        ASSERT_TRUE(parsed.tag->Convert(device.data(), back.data(), false)) << size;
        EXPECT_EQ(back, value) << size;
    }
}

// Ten values starting at bit 7 fill bits 7 to 16 across three bytes; bits outside that range keep
// their starting value. The value 9 is stored as a set bit and reads back as 1.
TEST(TagsConversion, PackAndUnpackBits) {
    std::uint8_t device[3] = {0xff, 0x00, 0xff};
    const std::uint8_t values[10] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 9};
    PackBits(device, values, 7, 10);
    EXPECT_EQ(device[0], 0x7f);  // bit 7 cleared
    EXPECT_EQ(device[1], 0x55);
    EXPECT_EQ(device[2], 0xfe | 0x01);  // bit 16 set, the rest kept
    std::uint8_t unpacked[10] = {};
    UnpackBits(unpacked, device, 7, 10);
    const std::uint8_t expected[10] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    EXPECT_EQ(0, std::memcmp(unpacked, expected, sizeof expected));
}

// A tag whose memory type asks for a device transform: adds 1 to every
// device byte on writing and subtracts it on reading.
class TransformingTag final : public ProtgenTag {
public:
    // Fills the protected fields a parse would set. Only the boolean array gets a boolean element
    // type; other types keep 0.
    TransformingTag(const MemoryType* memory, std::int32_t dataType, std::int32_t size, std::int32_t subindex)
        : ProtgenTag("custom") {
        memoryType_ = memory;
        dataType_ = dataType;
        size_ = size;
        elementType_ = dataType == kTypeBooleanArray ? kTypeBoolean : 0;
        subindex_ = subindex;
    }
    void* Destroy(unsigned) override { return this; }
    ITag* Clone() override { return nullptr; }
    // Shifts each of the StorageSize() device bytes by one in place, unless refuse is set; Convert
    // must pass that failure on.
    bool DeviceTransform(void* buffer, bool toDevice) override {
        if (refuse) return false;
        auto* bytes = static_cast<std::uint8_t*>(buffer);
        for (std::int32_t i = 0; i < StorageSize(); ++i)
            bytes[i] = static_cast<std::uint8_t>(bytes[i] + (toDevice ? 1 : -1));
        return true;
    }
    bool refuse = false;
};

// customTransform on the memory type makes Convert call DeviceTransform on the device bytes.
// Writing 10 20 lands as 11 21, and reading subtracts the 1 again.
TEST(TagsConversion, CustomTransformRunsBetweenValueAndDevice) {
    MemoryType memory = Row("CUSTOM", kTypeUnsignedByte, 0x3FFFFFF, 100);
    memory.customTransform = true;

    TransformingTag number(&memory, kTypeShort, 2, 0);
    const std::uint8_t value[2] = {0x10, 0x20};
    std::uint8_t device[2] = {};
    ASSERT_TRUE(number.Convert(value, device, true));
    EXPECT_EQ(device[0], 0x11);
    EXPECT_EQ(device[1], 0x21);
    std::uint8_t back[2] = {};
    ASSERT_TRUE(number.Convert(device, back, false));
    EXPECT_EQ(0, std::memcmp(back, value, 2));

    // Booleans: the transform sees the packed bits; only the tag's bits reach the device.
    TransformingTag bits(&memory, kTypeBooleanArray, 2, 3);
    const std::uint8_t flags[2] = {1, 0};
    std::uint8_t deviceBits[1] = {0xf0};
    ASSERT_TRUE(bits.Convert(flags, deviceBits, true));
    // Packed 0x08, transformed to 0x09: bit 3 set, bit 4 clear; the rest stay.
    EXPECT_EQ(deviceBits[0], 0xe8);

    // Once the transform refuses, writing leaves the device byte at 0x5a and reading leaves the
    // value buffer at 7.
    bits.refuse = true;
    std::uint8_t untouched[1] = {0x5a};
    EXPECT_FALSE(bits.Convert(flags, untouched, true));
    EXPECT_EQ(untouched[0], 0x5a);
    std::uint8_t readBack[2] = {7, 7};
    EXPECT_FALSE(bits.Convert(untouched, readBack, false));
    EXPECT_EQ(readBack[0], 7);
}

TEST(TagsConversion, CatalogueTagsWithoutTransformUseThePlainConversion) {
    // The default device transform refuses, so a memory type that asked for
    // one without a tag class providing it cannot convert.
    ParsedTag parsed = Parse("Gostel", "RET_MEM?0?short");
    ASSERT_TRUE(parsed.parsed);
    EXPECT_FALSE(parsed.tag->DeviceTransform(nullptr, true));
}

}  // namespace
}  // namespace tavo::test
