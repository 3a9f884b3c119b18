// Splitting a text into trimmed pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SplitTrimmed.h"

namespace tavo::test {
namespace {

using Pieces = std::vector<std::string>;

TEST(SupportSplitTrimmed, KeepsEmptyPiecesAndTrimsBlanksAndTabs) {
    EXPECT_EQ(SplitTrimmed("", '?'), Pieces{""});
    EXPECT_EQ(SplitTrimmed("D1?0", '?'), (Pieces{"D1", "0"}));
    EXPECT_EQ(SplitTrimmed(" D1 \t?\t0 ? int ", '?'), (Pieces{"D1", "0", "int"}));
    EXPECT_EQ(SplitTrimmed("??", '?'), (Pieces{"", "", ""}));
    EXPECT_EQ(SplitTrimmed("a,,b,", ','), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(SplitTrimmed("  read  x ", ' '), (Pieces{"", "", "read", "", "x", ""}));
    EXPECT_EQ(SplitTrimmed("a\nb", '?'), Pieces{"a\nb"});  // only blanks and tabs are trimmed
}

}  // namespace
}  // namespace tavo::test
