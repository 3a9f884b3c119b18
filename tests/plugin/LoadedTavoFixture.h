#pragma once
// The TAVO plug-in loaded with the dynamic loader and one protocol made by
// its factory, as a host makes them: the fixture of every test that drives
// the loaded library. The protocol is asked for under the newest interface
// version a host knows; starting it on the simulated panel is left to the
// test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "HostFactory.h"
#include "HostServiceNames.h"
#include "PluginLibrary.h"
#include "ProtocolSetup.h"
#include "SimulatedPanel.h"
#include "boundary/Boundary.h"

namespace tavo::testing {

// Whether the protocol module is initialised with a stand-in host offering
// every runtime service before the protocol is made.
enum class ModuleHost { None, AllServices };

class LoadedTavoTest : public ::testing::Test {
protected:
    explicit LoadedTavoTest(const char* libraryPath = TAVO_LIBRARY_PATH, ModuleHost moduleHost = ModuleHost::None)
        : library(libraryPath), moduleHost_(moduleHost) {}

    void SetUp() override {
        ASSERT_TRUE(library.Loaded()) << library.Error();
        module = library.Get<IProtModule>("IProtModule");
        protocols = library.Get<IProtocolFactory>("IProtocolFactory");
        ASSERT_NE(module, nullptr);
        ASSERT_NE(protocols, nullptr);
        if (moduleHost_ == ModuleHost::AllServices) {
            ASSERT_TRUE(module->Init(&host));
            moduleInitialised_ = true;
        }
        protocol = MakeProtocol();
        ASSERT_NE(protocol, nullptr);
    }
    void TearDown() override {
        if (protocol != nullptr) {
            protocols->DestroyProtocol(protocol);
        }
        if (moduleInitialised_) {
            module->Exit();
        }
    }

    // A further TAVO protocol of the loaded library; the test destroys it.
    IProtocol7* MakeProtocol() {
        IProtocol* created = protocols->CreateProtocol("TAVO");
        if (created == nullptr) {
            return nullptr;
        }
        auto* newest = static_cast<IProtocol7*>(created->QueryInterface("IProtocol7"));
        EXPECT_EQ(static_cast<IProtocol*>(newest), created);
        return newest;
    }

    // Hands over the panel, configures the model and starts.
    void StartOn(const std::string& model) {
        std::string error;
        ASSERT_TRUE(harness::StartProtocol(*protocol, panel, model, error)) << error;
    }

    // A tag of `model`; the panel's call log then holds only what follows.
    ITag* TagOn(const std::string& model, const std::string& specification) {
        EXPECT_TRUE(protocol->Configure(harness::ConfigurationText(model).c_str()));
        ITag* tag = protocol->CreateTag(specification.c_str());
        EXPECT_NE(tag, nullptr) << specification << ": " << protocol->GetLastErrorText();
        panel.Log().Clear();
        return tag;
    }

    void ExpectError(std::int32_t code, const std::string& text) {
        EXPECT_EQ(protocol->GetLastErrorCode(), code);
        EXPECT_EQ(std::string(protocol->GetLastErrorText()), text);
    }

    sim::SimulatedPanel panel;
    harness::PluginLibrary library;
    harness::HostFactory host{harness::NumberedServices(kAllServices)};
    IProtModule* module = nullptr;
    IProtocolFactory* protocols = nullptr;
    IProtocol7* protocol = nullptr;

private:
    ModuleHost moduleHost_;
    bool moduleInitialised_ = false;
};

}  // namespace tavo::testing
