#pragma once
// A Protocol_TAVO driven directly, with the simulated panel as its device
// services, for the element read and write tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ProtocolSetup.h"
#include "SimulatedPanel.h"
#include "hostlink/BoundaryHandle.h"
#include "sysvars/Protocol_TAVO.h"

namespace tavo::testing {

class SysvarsTest : public ::testing::Test {
protected:
    SysvarsTest() { panel.Log().Enable(true); }

    // Configures the model, hands over the panel and starts; the log then
    // holds only what follows.
    void StartOn(const std::string& model) {
        std::string error;
        ASSERT_TRUE(harness::StartProtocol(protocol, panel, model, error)) << error;
        panel.Log().Clear();
    }
    void Configure(const std::string& model) {
        ASSERT_TRUE(protocol.Configure(harness::ConfigurationText(model).c_str())) << protocol.GetLastErrorText();
    }
    bool HandOver(DeviceServices& device) {
        DeviceServices* pointer = &device;
        return protocol.Control(ControlCode::DeviceServices, &pointer);
    }

    // A tag of the configured model; fails the test when it cannot be made.
    BoundaryHandle<ITag> Tag(const std::string& specification) {
        ITag* tag = protocol.NewTag(specification.c_str());
        EXPECT_NE(tag, nullptr) << specification << ": " << protocol.GetLastErrorText();
        return BoundaryHandle<ITag>(tag);
    }
    BoundaryHandle<ITag> TagOn(const std::string& model, const std::string& specification) {
        Configure(model);
        return Tag(specification);
    }

    void ExpectError(std::int32_t code, const std::string& text) {
        EXPECT_EQ(protocol.GetLastErrorCode(), code);
        EXPECT_EQ(std::string(protocol.GetLastErrorText()), text);
    }
    void ExpectNoError() { ExpectError(1, ""); }

    // The one call of an operation in the log.
    sim::PanelCall OnlyCall(const std::string& operation) {
        const auto calls = panel.Log().CallsTo(operation);
        EXPECT_EQ(calls.size(), 1u) << operation;
        return calls.empty() ? sim::PanelCall{} : calls.front();
    }

    sim::SimulatedPanel panel;
    Protocol_TAVO protocol;
};

}  // namespace tavo::testing
