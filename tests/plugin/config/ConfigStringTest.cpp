/*
 * Tests ConfigString directly: section validity, the list of node numbers, raw value lookup by
 * key, typed Lookup against a ParamDecl for a given node, and the failure text that
 * ParameterFailureText builds for each LookupResult. The Lookup cases are table-driven and compare
 * the converted value only when the result is Found.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "config/ConfigParameter.h"
#include "config/ConfigString.h"
#include "config/NodeParams.h"

namespace tavo {
namespace {

TEST(ConfigString, SectionValidityAndNodeNumbers) {
    EXPECT_FALSE(ConfigString("model=A").IsValid());
    EXPECT_FALSE(ConfigString("CfgVer=2 model=A").IsValid());

    // Node4 twice counts once, Node with no digits is node 0, NodeX is skipped and nothing after
    // CfgVer=2 counts, leaving 4, 0, 9; an index outside 0..2 also yields 0, so a 0 alone cannot
    // tell node 0 from a bad index.
    const ConfigString config("CfgVer=1 Node4::a=1 Node::b=2 Node4::c=3 NodeX::d=4 Node9::e=5 CfgVer=2 Node8::f=6");
    ASSERT_TRUE(config.IsValid());
    ASSERT_EQ(config.NodeCount(), 3);
    EXPECT_EQ(config.NodeAt(0), 4);
    EXPECT_EQ(config.NodeAt(1), 0);
    EXPECT_EQ(config.NodeAt(2), 9);
    EXPECT_EQ(config.NodeAt(3), 0);
    EXPECT_EQ(config.NodeAt(-1), 0);
}

TEST(ConfigString, RawValuesEndAtWhiteSpace) {
    // A key matches only at the start of a word: xe=5 does not give e, and the x inside d's value
    // x=y is not a key; a value runs to the next space, tab or newline and keeps later equals
    // signs.
    const ConfigString config("CfgVer=1 a=1\tb=two\nc= d=x=y xe=5 e=6");
    EXPECT_EQ(config.FindRaw("a"), "1");
    EXPECT_EQ(config.FindRaw("b"), "two");
    EXPECT_EQ(config.FindRaw("c"), "");
    EXPECT_EQ(config.FindRaw("d"), "x=y");
    EXPECT_EQ(config.FindRaw("e"), "6");
    EXPECT_FALSE(config.FindRaw("f").has_value());
    EXPECT_FALSE(config.FindRaw("x").has_value());
}

struct LookupCase {
    const char* text;
    ParamDecl decl;
    std::int32_t node;
    LookupResult result;
    ParamValue value;  // when found
};

// Builds a Text declaration named p with the given globalOnly and perNodeOnly flags.
constexpr ParamDecl Text(bool globalOnly = false, bool perNodeOnly = false) {
    return ParamDecl{"p", ParamKind::Text, false, globalOnly, perNodeOnly};
}
constexpr ParamDecl kBoolean{"p", ParamKind::Boolean, false, false, false};
constexpr ParamDecl kNumber{"p", ParamKind::Number, false, false, false};

// A node query falls back to the global key when the node's own key is absent; perNodeOnly asked
// globally refuses when node keys exist, and globalOnly refuses a node-prefixed key of the same
// name. Booleans need exactly true or false; numbers are read from a leading numeric part, with
// 0.0 and Found for text that has none.
const LookupCase kLookupCases[] = {
    {"CfgVer=1 p=1", Text(), kGlobalNode, LookupResult::Found, std::string("1")},
    {"CfgVer=1 q=1", Text(), kGlobalNode, LookupResult::NotFound, {}},
    {"CfgVer=1 p=1 Node1::p=2", Text(), 1, LookupResult::Found, std::string("2")},
    {"CfgVer=1 p=1 Node2::p=2", Text(), 1, LookupResult::Found, std::string("1")},
    {"CfgVer=1 Node2::p=2", Text(), 1, LookupResult::NotFound, {}},
    // PerNodeOnly
    {"CfgVer=1 p=1 Node1::p=2", Text(false, true), kGlobalNode, LookupResult::CantBeNodeIndependent, {}},
    {"CfgVer=1 Node1::p=2", Text(false, true), kGlobalNode, LookupResult::NotNeededGlobally, {}},
    {"CfgVer=1 p=1", Text(false, true), kGlobalNode, LookupResult::Found, std::string("1")},
    // GlobalOnly
    {"CfgVer=1 p=1 Node1::p=2", Text(true, false), 1, LookupResult::CantBePrefixed, {}},
    {"CfgVer=1 p=1 Node1::q=2", Text(true, false), 1, LookupResult::Found, std::string("1")},
    {"CfgVer=1 p=1", Text(true, true), kGlobalNode, LookupResult::InvalidDeclaration, {}},
    // Kinds
    {"CfgVer=1 p=true", kBoolean, kGlobalNode, LookupResult::Found, true},
    {"CfgVer=1 p=false", kBoolean, kGlobalNode, LookupResult::Found, false},
    {"CfgVer=1 p=True", kBoolean, kGlobalNode, LookupResult::IllegalValue, {}},
    {"CfgVer=1 p=", kBoolean, kGlobalNode, LookupResult::IllegalValue, {}},
    {"CfgVer=1 p=2.5", kNumber, kGlobalNode, LookupResult::Found, 2.5},
    {"CfgVer=1 p=+3", kNumber, kGlobalNode, LookupResult::Found, 3.0},
    {"CfgVer=1 p=-1e2x", kNumber, kGlobalNode, LookupResult::Found, -100.0},
    {"CfgVer=1 p=abc", kNumber, kGlobalNode, LookupResult::Found, 0.0},
};

TEST(ConfigString, LookupResultsAndConversions) {
    for (const LookupCase& c : kLookupCases) {
        SCOPED_TRACE(std::string(c.text) + " node " + std::to_string(c.node));
        ParamValue value;
        EXPECT_EQ(ConfigString(c.text).Lookup(c.decl, c.node, value), c.result);
        if (c.result == LookupResult::Found) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(ConfigString, FailureTextsPerResult) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {2, "Parser: parameter 'model' is not found"},
        {3, "Parser: parameter 'model' has illegal value"},
        {4, "Parser: parameter 'model' can't be prefixed"},
        {5, "Parser: parameter 'model' can't be node independent"},
        {6, "Parser: parameter 'model' has invalid internal specification"},
        {7, "Parser: parameter 'model' has unknown error"},
        {-1, "Parser: parameter 'model' has unknown error"},
    };
    // Results 2 to 6 each have their own text, while 7 and -1 both get the unknown-error text.
    for (const auto& [result, text] : cases) {
        EXPECT_EQ(ParameterFailureText("model", static_cast<LookupResult>(result)), text);
    }
}

}  // namespace
}  // namespace tavo
