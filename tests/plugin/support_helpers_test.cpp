// The general helpers of support/: text splitting, the integers of tag
// specifications, scratch buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/SpecificationNumbers.h"
#include "support/SplitTrimmed.h"
#include "support/WorkBuffer.h"

namespace tavo::test {
namespace {

using Pieces = std::vector<std::string>;

// SplitTrimmed cuts at every separator, so n separators give n+1 pieces and empty text gives one
// empty piece; each piece then loses leading and trailing blanks and tabs, so " D1 \t?\t0 ? int "
// becomes "D1", "0", "int".
TEST(SupportSplitTrimmed, KeepsEmptyPiecesAndTrimsBlanksAndTabs) {
    EXPECT_EQ(SplitTrimmed("", '?'), Pieces{""});
    EXPECT_EQ(SplitTrimmed("D1?0", '?'), (Pieces{"D1", "0"}));
    EXPECT_EQ(SplitTrimmed(" D1 \t?\t0 ? int ", '?'), (Pieces{"D1", "0", "int"}));
    EXPECT_EQ(SplitTrimmed("??", '?'), (Pieces{"", "", ""}));
    EXPECT_EQ(SplitTrimmed("a,,b,", ','), (Pieces{"a", "", "b", ""}));
    // With a blank as the separator, each blank is a cut before trimming: "  read  x " gives two
    // empty pieces in front, one between "read" and "x" and one at the end, six in all.
    EXPECT_EQ(SplitTrimmed("  read  x ", ' '), (Pieces{"", "", "read", "", "x", ""}));
    EXPECT_EQ(SplitTrimmed("a\nb", '?'), Pieces{"a\nb"});  // only blanks and tabs are trimmed
}

// ReadAutoBaseInteger takes "0x"/"0X" as hexadecimal and a leading 0 as octal, so "010" is 8 while
// ReadDecimalInteger gives 10. Both skip leading blanks and tabs, take one sign, stop at the first
// unusable character ("09" gives 0 in the automatic base, "12.5" gives 12) and saturate at the
// int64 limits.
TEST(SupportSpecificationNumbers, AutomaticBaseAndSaturation) {
    struct Case {
        const char* text;
        std::int64_t autoBase;
        std::int64_t decimal;
    };
    constexpr Case kCases[] = {
        {"10", 10, 10},        {"0x10", 16, 0},        {"0X1f", 31, 0},      {"010", 8, 10},
        {"09", 0, 9},          {"0x", 0, 0},           {"0xg", 0, 0},        {"", 0, 0},
        {"abc", 0, 0},         {" \t 12x", 12, 12},    {"-5", -5, -5},       {"+7", 7, 7},
        {"- 5", 0, 0},         {"-0x10", -16, 0},      {"12.5", 12, 12},
        {"4294967296", 4294967296, 4294967296},
        {"99999999999999999999999", INT64_MAX, INT64_MAX},
        {"-99999999999999999999999", INT64_MIN, INT64_MIN},
        {"0xffffffffffffffffffff", INT64_MAX, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ReadAutoBaseInteger(c.text), c.autoBase) << '"' << c.text << '"';
        EXPECT_EQ(ReadDecimalInteger(c.text), c.decimal) << '"' << c.text << '"';
    }
}

// A request equal to the template size (256) stays in the object; one byte more (257) moves to the
// heap. The byte at the requested length minus one must read zero in both cases.
TEST(SupportWorkBuffer, StaysOnTheStackUpToItsSize) {
    WorkBuffer<256> small(256);
    EXPECT_TRUE(small.OnStack());
    EXPECT_EQ(small.Data()[255], 0);
    WorkBuffer<256> large(257);
    EXPECT_FALSE(large.OnStack());
    ASSERT_NE(large.Data(), nullptr);
    EXPECT_EQ(large.Data()[256], 0);
}

}  // namespace
}  // namespace tavo::test
