// The integers of tag specifications: automatic base and saturation.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/SpecificationNumbers.h"

namespace tavo::test {
namespace {

TEST(SupportSpecificationNumbers, AutomaticBaseAndSaturation) {
    struct Case {
        const char* text;
        std::int64_t autoBase;
        std::int64_t decimal;
    };
    // Each case gives the text, the expected ReadAutoBaseInteger result and the expected
    // ReadDecimalInteger result. For example, "0x10" reads 16 with an automatic base but 0 in
    // decimal, because decimal stops at 'x'; "010" reads 8 as octal and 10 in decimal. Values out
    // of range saturate to the int64 limits, and a blank after the sign gives 0.
    constexpr Case kCases[] = {
        {"10", 10, 10},
        {"0x10", 16, 0},
        {"0X1f", 31, 0},
        {"010", 8, 10},
        {"09", 0, 9},
        {"0x", 0, 0},
        {"0xg", 0, 0},
        {"", 0, 0},
        {"abc", 0, 0},
        {" \t 12x", 12, 12},
        {"-5", -5, -5},
        {"+7", 7, 7},
        {"- 5", 0, 0},
        {"-0x10", -16, 0},
        {"12.5", 12, 12},
        {"4294967296", 4294967296, 4294967296},
        {"99999999999999999999999", INT64_MAX, INT64_MAX},
        {"-99999999999999999999999", INT64_MIN, INT64_MIN},
        {"0xffffffffffffffffffff", INT64_MAX, 0},
    };
    for (const Case& c : kCases) {
        // The input text, in quotes, is added to the failure message.
        EXPECT_EQ(ReadAutoBaseInteger(c.text), c.autoBase) << '"' << c.text << '"';
        EXPECT_EQ(ReadDecimalInteger(c.text), c.decimal) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace tavo::test
