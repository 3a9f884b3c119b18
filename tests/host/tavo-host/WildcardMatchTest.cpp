/*
 * Checks tavo::host::WildcardMatch against a table where a pattern must cover the whole text: a
 * star takes any run of characters, including none, a question mark takes exactly one, and every
 * other character, brackets included, matches only itself, case-sensitively.
 */
#include "WildcardMatch.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(WildcardMatch, StarAndQuestionMarkOverWholeNames) {
    const Case cases[] = {
        {"W5*", "W5_MEM", true},
        {"W5*", "RW5", false},
        {"*MEM", "RET_MEM", true},
        {"*MEM", "RET_MEMX", false},
        {"R?T_MEM", "RET_MEM", true},
        {"R?T_MEM", "RT_MEM", false},
        {"*", "", true},
        {"", "", true},
        {"", "A", false},
        {"*_*_*", "A_B_C", true},
        {"*_*_*", "A_B", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"**?", "A", true},
        {"???", "AB", false},
        {"[A]", "[A]", true},
        {"RET_MEM", "ret_mem", false},
    };
    for (const Case& c : cases) {
        // The streamed pattern and text name the row that failed.
        EXPECT_EQ(tavo::host::WildcardMatch(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
    }
}

}  // namespace
