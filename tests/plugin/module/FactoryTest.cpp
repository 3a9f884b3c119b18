// The library's export and factories, driven through the dynamically loaded
// library the way a host drives them.
#include <gtest/gtest.h>

#include <string>

#include "PluginLibrary.h"
#include "boundary/IProtModule.h"
#include "boundary/IProtocol.h"
#include "boundary/IProtocolFactory.h"

namespace tavo {
namespace {

// The library member is loaded at construction; SetUp stops each test if loading failed or the
// export gave no factory.
class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.Loaded()) << library.Error();
        factory = library.Factory();
        ASSERT_NE(factory, nullptr);
    }

    // The static_cast relies on GetInterface returning the protocol factory for exactly this name.
    IProtocolFactory* Protocols() { return static_cast<IProtocolFactory*>(factory->GetInterface("IProtocolFactory")); }

    harness::PluginLibrary library{TAVO_LIBRARY_PATH};
    IInterfaceFactory* factory = nullptr;
};

// A second call to the export must give back the very pointer SetUp stored.
TEST_F(FactoryTest, ExportReturnsTheSameFactoryEveryTime) { EXPECT_EQ(library.Factory(), factory); }

// Each interface is found under its name with or without the leading "I", and only then: other
// case, blanks, an object's own name or another interface's name give null.
TEST_F(FactoryTest, InterfaceNamesMatchExactly) {
    IInterface* protocols = factory->GetInterface("IProtocolFactory");
    IInterface* module = factory->GetInterface("IProtModule");
    ASSERT_NE(protocols, nullptr);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(protocols, module);
    EXPECT_EQ(factory->GetInterface("ProtocolFactory"), protocols);
    EXPECT_EQ(factory->GetInterface("ProtModule"), module);
    for (const char* name : {"iprotmodule", "IPROTOCOLFACTORY", "", "IInterface", "IProtModule ", " ProtModule",
                             "ProtFactoryInDLL", "IProtocol"}) {
        EXPECT_EQ(factory->GetInterface(name), nullptr) << '"' << name << '"';
    }
    // After a release and a null release, the protocol factory still answers GetName.
    factory->ReleaseInterface(protocols);  // ignored: the member stays usable
    factory->ReleaseInterface(nullptr);
    EXPECT_STREQ(protocols->GetName(), "ProtFactoryInDLL");
}

TEST_F(FactoryTest, ProtocolFactoryNamesAndQueries) {
    IProtocolFactory* protocols = Protocols();
    ASSERT_NE(protocols, nullptr);
    EXPECT_STREQ(protocols->GetName(), "ProtFactoryInDLL");
    EXPECT_EQ(protocols->GetVersion(), 100);
    // QueryInterface answers only for the factory's own two names and is also case-sensitive.
    EXPECT_EQ(protocols->QueryInterface("IProtocolFactory"), protocols);
    EXPECT_EQ(protocols->QueryInterface("ProtocolFactory"), protocols);
    for (const char* name : {"IProtModule", "IInterface", "ProtFactoryInDLL", "iprotocolfactory", ""}) {
        EXPECT_EQ(protocols->QueryInterface(name), nullptr) << '"' << name << '"';
    }
}

TEST_F(FactoryTest, ModuleNamesAndQueries) {
    auto* module = static_cast<IProtModule*>(factory->GetInterface("IProtModule"));
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->GetName(), "ProtModule");
    EXPECT_EQ(module->GetVersion(), 100);
    // The module answers to its own two names but not to the base interface or the protocol
    // factory, and has no error text before Init.
    EXPECT_EQ(module->QueryInterface("ProtModule"), module);
    EXPECT_EQ(module->QueryInterface("IProtModule"), module);
    EXPECT_EQ(module->QueryInterface("IInterface"), nullptr);
    EXPECT_EQ(module->QueryInterface("IProtocolFactory"), nullptr);
    EXPECT_STREQ(module->GetErrorText(), "");
}

TEST_F(FactoryTest, CreateProtocolMakesIndependentObjectsForTheExactName) {
    IProtocolFactory* protocols = Protocols();
    ASSERT_NE(protocols, nullptr);
    // Each call makes a new object, so the two share no state.
    IProtocol* first = protocols->CreateProtocol("TAVO");
    IProtocol* second = protocols->CreateProtocol("TAVO");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first->GetName(), "Protocol_TAVO");

    // Instance names are per object: renaming first leaves second at its default name "TAVO".
    first->SetInstanceName("one");
    EXPECT_STREQ(second->GetInstanceName(), "TAVO");

    // Only the exact word "TAVO" creates a protocol; the object's own name "Protocol_TAVO" does
    // not.
    for (const char* name : {"tavo", "TAVO ", "", "Protocol_TAVO"}) {
        EXPECT_EQ(protocols->CreateProtocol(name), nullptr) << '"' << name << '"';
    }
    EXPECT_EQ(protocols->CreateProtocol(nullptr), nullptr);

    protocols->DestroyProtocol(first);
    protocols->DestroyProtocol(second);
    // DestroyProtocol accepts null without effect.
    protocols->DestroyProtocol(nullptr);
}

}  // namespace
}  // namespace tavo
