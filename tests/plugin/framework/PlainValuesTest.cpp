// Values whose device data is the host's bytes as they stand go to the device
// straight from the host's value and come back with one copy; every other
// value goes through the conversion. Both must leave the same device
// contents, make the same requests and read back the same value: a pair of
// nibble swaps sends the same tag through the conversion without changing
// its bytes.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "MemoryProtocol.h"

namespace tavo {
namespace {

using harness::MakeMemoryType;
using harness::MemoryProtocol;
using harness::TestTag;
using Bytes = std::vector<std::uint8_t>;

struct PlainCase {
    const char* what;
    std::int32_t naturalType;
    std::int32_t limit;  // elements per request
    bool deviceSwap2;
    std::int32_t dataType;
    std::int32_t index;
    std::int32_t subindex;
    std::int32_t count;  // elements of an array type
};

const PlainCase kCases[] = {
    {"byte array in three requests", kTypeUnsignedByte, 8, false, kTypeBinaryArray, 5, 0, 20},
    {"string of whole bytes", kTypeUnsignedByte, 64, false, kTypeStringArray, 0, 0, 16},
    {"short array, one item per request", kTypeUnsignedShort, 0, false, kTypeShortArray, 4, 0, 3},
    {"int in a double word", kTypeUnsignedInt, 16, false, kTypeInt, 2, 0, 1},
    {"double over two double words", kTypeUnsignedInt, 16, false, kTypeDouble, 1, 0, 1},
    {"short inside a double word (pre-read)", kTypeUnsignedInt, 16, false, kTypeUnsignedShort, 1, 1, 1},
    {"bytes ending inside a double word (pre-read)", kTypeUnsignedInt, 16, false, kTypeBinaryArray, 1, 0, 6},
    {"words the device swaps", kTypeUnsignedShort, 16, true, kTypeUnsignedShortArray, 2, 0, 4},
};

void FillCounting(MemoryProtocol& device) { std::iota(device.memory.begin(), device.memory.end(), std::uint8_t{0}); }

TEST(PlainValues, StraightAndConvertedPathsAgree) {
    const std::vector<std::string> sameBytes = {"swapnibble", "swapnibble"};
    for (const PlainCase& c : kCases) {
        MemoryType memoryType = MakeMemoryType(c.naturalType, c.limit, c.limit);
        memoryType.deviceSwap2 = c.deviceSwap2;
        TestTag plain(memoryType, c.dataType, c.index, c.subindex, c.count);
        TestTag converted(memoryType, c.dataType, c.index, c.subindex, c.count, sameBytes);
        MemoryProtocol plainDevice;
        MemoryProtocol convertedDevice;
        FillCounting(plainDevice);
        FillCounting(convertedDevice);

        Bytes value(static_cast<std::size_t>(plain.Size()));
        std::iota(value.begin(), value.end(), std::uint8_t{0xA0});
        ASSERT_TRUE(plainDevice.WriteTag(&plain, value.data())) << c.what;
        ASSERT_TRUE(convertedDevice.WriteTag(&converted, value.data())) << c.what;
        EXPECT_EQ(plainDevice.memory, convertedDevice.memory) << c.what;
        EXPECT_EQ(plainDevice.calls, convertedDevice.calls) << c.what;
        EXPECT_NE(plainDevice.memory, MemoryProtocol().memory) << c.what;

        Bytes plainBack(value.size());
        Bytes convertedBack(value.size());
        ASSERT_TRUE(plainDevice.ReadTag(&plain, plainBack.data())) << c.what;
        ASSERT_TRUE(convertedDevice.ReadTag(&converted, convertedBack.data())) << c.what;
        EXPECT_EQ(plainBack, value) << c.what;
        EXPECT_EQ(convertedBack, value) << c.what;

        // A failed read leaves the host's value as it was.
        plainDevice.failOnCall = static_cast<int>(plainDevice.calls.size());
        Bytes untouched(value.size(), 0x5A);
        EXPECT_FALSE(plainDevice.ReadTag(&plain, untouched.data())) << c.what;
        EXPECT_EQ(untouched, Bytes(value.size(), 0x5A)) << c.what;
    }
}

}  // namespace
}  // namespace tavo
