/*
 * Checks ConfigParser by parsing texts and reading back ErrorText, the global parameter set from
 * GetNodeParams(kGlobalNode), and NodeSets, the per-node sets in the order the parser yields them.
 * One table drives the parse outcomes. The remaining tests cover fallback from an unknown node to
 * the global set, replacement of all state on a later success, and that a failed Parse changes
 * only the error text. A fresh parser's global model reads "1", which the failure cases rely on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigParser.h"

namespace tavo {
namespace {

// Failure texts are compared exactly, so any change of wording in the parser breaks these cases.
constexpr const char* kModelNotFound = "Parser: parameter 'model' is not found";
constexpr const char* kUnknownFormat = "Parser: unknown format";

// nodes lists the expected NodeSets entries as node number and model, in the order the parser
// yields them.
struct ParseCase {
    const char* text;
    bool ok;
    const char* globalModel;  // on success
    std::vector<std::pair<std::int32_t, std::string>> nodes;
    const char* error;  // on failure
};

// The cases show the rules: the CfgVer=1 marker is case-sensitive but may follow other text; only
// keys named exactly model count, so mymodel is skipped and Model or model with a space fails; a
// node key needs two colons and a decimal number, an empty number meaning node 0; a listed node
// whose own key is absent gets the global model; &nbsp; becomes a space, while a bare nbsp; stays.
const ParseCase kParseCases[] = {
    {"CfgVer=1 model=A", true, "A", {}, ""},
    {"CfgVer=1 Node1::model=B", false, "", {}, kModelNotFound},
    {"xCfgVer=1 model=A", true, "A", {}, ""},
    {"CfgVer=1 mymodel=A model=B", true, "B", {}, ""},
    {"CfgVer=1 model=A CfgVer=2 model=B", true, "A", {}, ""},
    {"CfgVer=1 model=Panel&nbsp;7", true, "Panel 7", {}, ""},
    {"CfgVer=1 model=&nbsp;&nbsp;nbsp;", true, "  nbsp;", {}, ""},
    {"CfgVer=1 model=A Node::model=B", true, "A", {{0, "A"}}, ""},
    {"CfgVer=1 model=A Node1::model=B Node1::x=1", true, "A", {{1, "B"}}, ""},
    {"CfgVer=1 model=A NodeX::model=B", true, "A", {}, ""},
    {"CfgVer=1 model=A Node1:model=B", true, "A", {}, ""},
    {"CfgVer=1 model=", true, "", {}, ""},
    {"CfgVer=10 model=A", true, "A", {}, ""},
    {"CfgVer=1model=A", true, "A", {}, ""},
    {"CfgVer=1 model =A", false, "", {}, kModelNotFound},
    {"CfgVer=1 Model=A", false, "", {}, kModelNotFound},
    {"CfgVer=1 model=A\tNode2::model=B\r\nNode5::model=C", true, "A", {{2, "B"}, {5, "C"}}, ""},
    {"CfgVer=1 Node3::model=B model=A Node1::model=C", true, "A", {{3, "B"}, {1, "C"}}, ""},
    // "Node" counts anywhere, also inside a value.
    {"CfgVer=1 model=Node4::x", true, "Node4::x", {{4, "Node4::x"}}, ""},
    // Leading zeros name node 7, whose key Node7::model the text lacks.
    {"CfgVer=1 model=A Node007::model=B", true, "A", {{7, "A"}}, ""},
    {"CfgVer=1 model=A Node2147483647::model=B", true, "A", {{2147483647, "B"}}, ""},
    // A number beyond 32 bits names no node instead of wrapping.
    {"CfgVer=1 model=A Node4294967298::model=B", true, "A", {}, ""},
    {"CfgVer=1 model=A Node99999999999999999999::model=B", true, "A", {}, ""},
    {"model=A", false, "", {}, kUnknownFormat},
    {"cfgver=1 model=A", false, "", {}, kUnknownFormat},
    {"", false, "", {}, kUnknownFormat},
};

TEST(ConfigParser, ParsesTextsIntoGlobalAndNodeSets) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.text);
        ConfigParser parser;
        ASSERT_EQ(parser.Parse(c.text), c.ok);
        if (!c.ok) {
            EXPECT_EQ(parser.ErrorText(), c.error);
            // Even after a failure the global model still reads the default "1" and no node sets
            // exist.
            EXPECT_EQ(parser.GetNodeParams(kGlobalNode).model, "1");
            EXPECT_TRUE(parser.NodeSets().empty());
            continue;
        }
        EXPECT_EQ(parser.ErrorText(), "");
        EXPECT_EQ(parser.GetNodeParams(kGlobalNode).model, c.globalModel);
        ASSERT_EQ(parser.NodeSets().size(), c.nodes.size());
        // Each node set is also checked through GetNodeParams, so lookup by number agrees with the
        // list.
        for (std::size_t i = 0; i < c.nodes.size(); ++i) {
            EXPECT_EQ(parser.NodeSets()[i].node, c.nodes[i].first);
            EXPECT_EQ(parser.NodeSets()[i].model, c.nodes[i].second);
            EXPECT_EQ(parser.GetNodeParams(c.nodes[i].first).model, c.nodes[i].second);
        }
    }
}

TEST(ConfigParser, UnknownNodesYieldTheGlobalSet) {
    ConfigParser parser;
    EXPECT_EQ(parser.GetNodeParams(kGlobalNode).model, "1");
    EXPECT_EQ(parser.GetNodeParams(0).model, "1");
    ASSERT_TRUE(parser.Parse("CfgVer=1 model=A Node2::model=B"));
    EXPECT_EQ(parser.GetNodeParams(2).model, "B");
    EXPECT_EQ(parser.GetNodeParams(5).model, "A");
    EXPECT_EQ(parser.GetNodeParams(kGlobalNode).model, "A");
}

TEST(ConfigParser, ASecondSuccessfulParseReplacesTheFirst) {
    ConfigParser parser;
    ASSERT_TRUE(parser.Parse("CfgVer=1 model=A Node2::model=B Node3::model=C"));
    ASSERT_TRUE(parser.Parse("CfgVer=1 model=D Node2::model=E"));
    EXPECT_EQ(parser.GetNodeParams(2).model, "E");
    // Node 3 was dropped by the second parse and now falls back to the global D.
    EXPECT_EQ(parser.GetNodeParams(3).model, "D");
    EXPECT_EQ(parser.NodeSets().size(), 1U);

    ASSERT_TRUE(parser.Parse("CfgVer=1 model=F"));
    EXPECT_EQ(parser.GetNodeParams(2).model, "F");
    EXPECT_TRUE(parser.NodeSets().empty());
}

TEST(ConfigParser, AFailedParseChangesOnlyTheErrorText) {
    for (const char* refused : {"no marker here", "CfgVer=1 Node2::model=X Node7::model=Y"}) {
        SCOPED_TRACE(refused);
        ConfigParser parser;
        ASSERT_TRUE(parser.Parse("CfgVer=1 model=A Node2::model=B"));
        EXPECT_FALSE(parser.Parse(refused));
        EXPECT_FALSE(parser.ErrorText().empty());
        EXPECT_EQ(parser.GetNodeParams(kGlobalNode).model, "A");
        EXPECT_EQ(parser.GetNodeParams(2).model, "B");
        // Node 7 appeared only in the refused text, so it falls back to the global model.
        EXPECT_EQ(parser.GetNodeParams(7).model, "A");
        ASSERT_EQ(parser.NodeSets().size(), 1U);

        // A later success keeps the old error text; it is read only after a failure.
        const std::string error = parser.ErrorText();
        ASSERT_TRUE(parser.Parse("CfgVer=1 model=C"));
        EXPECT_EQ(parser.ErrorText(), error);
        EXPECT_EQ(parser.GetNodeParams(2).model, "C");
    }
}

}  // namespace
}  // namespace tavo
