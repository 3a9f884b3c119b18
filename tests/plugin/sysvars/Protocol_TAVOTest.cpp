// Protocol_TAVO's constant answers.
#include <gtest/gtest.h>

#include "hostlink/BoundaryHandle.h"
#include "sysvars/Protocol_TAVO.h"

namespace tavo {
namespace {

TEST(Protocol_TAVO, NamesAndVersions) {
    BoundaryHandle<Protocol_TAVO> protocol(new Protocol_TAVO());
    EXPECT_STREQ(protocol->GetName(), "Protocol_TAVO");
    EXPECT_EQ(protocol->GetVersion(), 100);
    EXPECT_STREQ(protocol->GetProtocolName(), "TAVO");
    EXPECT_STREQ(protocol->GetProtocolAlias(), "TAVO");
    EXPECT_EQ(protocol->GetProtocolVersion(), 217);
    EXPECT_EQ(protocol->GetProtocolSubtype(), 0);
    EXPECT_STREQ(protocol->GetDescription(), "System Variables");
    // GetMaxTime gives 0 for zero and for negative arguments alike.
    EXPECT_EQ(protocol->GetMaxTime(0), 0);
    EXPECT_EQ(protocol->GetMaxTime(-5), 0);
    EXPECT_STREQ(protocol->GetInstanceName(), "TAVO");
}

// QueryInterface returns the same object for its own class name and each listed interface.
// Matching is exact, so the protocol name "TAVO" and a lower-case class name get nullptr.
TEST(Protocol_TAVO, QueryInterfaceAnswersItsNameAndTheFrameworkList) {
    BoundaryHandle<Protocol_TAVO> protocol(new Protocol_TAVO());
    for (const char* name : {"Protocol_TAVO", "ProtocolBase", "IProtocol7", "IProtocol3", "IProtocol"}) {
        EXPECT_EQ(protocol->QueryInterface(name), protocol.get()) << name;
    }
    for (const char* name : {"ProtgenProtocol", "IInterface", "TAVO", "protocol_tavo"}) {
        EXPECT_EQ(protocol->QueryInterface(name), nullptr) << name;
    }
}

// There are three fields, and an index outside 0 to 2 gives nullptr. FindSpecField is
// case-sensitive and gives -1 for an unknown or empty name.
TEST(Protocol_TAVO, SpecificationFields) {
    BoundaryHandle<Protocol_TAVO> protocol(new Protocol_TAVO());
    EXPECT_EQ(protocol->GetSpecFieldCount(), 3);
    EXPECT_STREQ(protocol->GetSpecFieldName(0), "memType");
    EXPECT_STREQ(protocol->GetSpecFieldName(1), "arrayindex.subindex");
    EXPECT_STREQ(protocol->GetSpecFieldName(2), "datatype");
    EXPECT_EQ(protocol->GetSpecFieldName(3), nullptr);
    EXPECT_EQ(protocol->GetSpecFieldName(-1), nullptr);
    EXPECT_EQ(protocol->FindSpecField("datatype"), 2);
    EXPECT_EQ(protocol->FindSpecField("memType"), 0);
    EXPECT_EQ(protocol->FindSpecField("Datatype"), -1);
    EXPECT_EQ(protocol->FindSpecField(""), -1);
}

}  // namespace
}  // namespace tavo
