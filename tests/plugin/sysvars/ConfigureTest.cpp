// Configure of the TAVO protocol, driven through the loaded library the way a
// host configures it.
#include <gtest/gtest.h>

#include <cstdint>

#include "LoadedTavoFixture.h"

namespace tavo {
namespace {

using ConfigureTest = testing::LoadedTavoTest;

TEST_F(ConfigureTest, AcceptedTextRecordsNoError) {
    EXPECT_TRUE(protocol->Configure("CfgVer=1 model=Dulf Node2::model=Olvar"));
    EXPECT_EQ(protocol->GetLastErrorCode(), 1);
}

TEST_F(ConfigureTest, RefusedTextsLeaveCodeMinusOneAndTheParserMessage) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"model=Dulf", "Parser: unknown format"},
        {nullptr, "Parser: unknown format"},
        {"CfgVer=1 Node1::model=Dulf", "Parser: parameter 'model' is not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "(null)" : c.text);
        EXPECT_FALSE(protocol->Configure(c.text));
        EXPECT_EQ(protocol->GetLastErrorCode(), -1);
        EXPECT_STREQ(protocol->GetLastErrorText(), c.error);
    }
    // A later success answers true and leaves the recorded error alone.
    EXPECT_TRUE(protocol->Configure("CfgVer=1 model=Dulf"));
    EXPECT_STREQ(protocol->GetLastErrorText(), "Parser: parameter 'model' is not found");
}

// The model of the latest accepted configuration decides which memory types
// tags may name; a refused configuration keeps the one before it.
TEST_F(ConfigureTest, ReconfigurationDecidesTheModelOfNewTags) {
    constexpr const char* kDulfOnly = "P?1?unsignedByte";
    const auto tagAccepted = [this](const char* specification) {
        ITag* tag = protocol->CreateTag(specification);
        if (tag == nullptr) return false;
        protocol->DeleteTag(tag);
        return true;
    };

    ASSERT_TRUE(protocol->Configure("CfgVer=1 model=Dulf"));
    EXPECT_TRUE(tagAccepted(kDulfOnly));

    ASSERT_TRUE(protocol->Configure("CfgVer=1 model=Olvar Node1::model=Dulf"));
    EXPECT_FALSE(tagAccepted(kDulfOnly));
    EXPECT_STREQ(protocol->GetLastErrorText(), "Tag URI error: P?1?unsignedByte - Can't access memory type");
    EXPECT_TRUE(tagAccepted("T1?0?uint64"));

    EXPECT_FALSE(protocol->Configure("CfgVer=1 Node1::model=Dulf"));
    EXPECT_FALSE(tagAccepted(kDulfOnly));
    EXPECT_TRUE(tagAccepted("T1?0?uint64"));

    ASSERT_TRUE(protocol->Configure("CfgVer=1 model=Dulf"));
    EXPECT_TRUE(tagAccepted(kDulfOnly));
}

}  // namespace
}  // namespace tavo
