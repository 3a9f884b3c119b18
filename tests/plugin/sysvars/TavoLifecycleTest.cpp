// Handing over the device services, starting and stopping, and the Control
// codes of Protocol_TAVO.
#include <array>
#include <cstring>

#include "SysvarsFixture.h"

namespace tavo::testing {
namespace {

using LifecycleTest = SysvarsTest;

// Without device services Start returns false yet records no error: the code stays 1 with an empty
// text. After the hand-over a second Start still returns true but does not activate the panel
// again.
TEST_F(LifecycleTest, StartNeedsTheDeviceServicesAndActivatesOnce) {
    EXPECT_FALSE(protocol.Start());
    ExpectNoError();
    EXPECT_FALSE(protocol.IsStarted());

    ASSERT_TRUE(HandOver(panel));
    EXPECT_TRUE(protocol.Start());
    EXPECT_TRUE(protocol.IsStarted());
    EXPECT_TRUE(protocol.Start());
    EXPECT_EQ(panel.Log().CountOf("Activate"), 1u);
}

// Stop on a protocol that never started succeeds, whether or not device services are held, and
// never calls Deactivate.
TEST_F(LifecycleTest, StopDeactivatesOnlyWhenStarted) {
    EXPECT_TRUE(protocol.Stop()) << "not started";
    ASSERT_TRUE(HandOver(panel));
    EXPECT_TRUE(protocol.Stop());
    EXPECT_EQ(panel.Log().CountOf("Deactivate"), 0u);

    ASSERT_TRUE(protocol.Start());
    EXPECT_TRUE(protocol.Stop());
    EXPECT_FALSE(protocol.IsStarted());
    EXPECT_FALSE(panel.IsActive());
    // A stopped protocol can be started again on the same device services.
    EXPECT_TRUE(protocol.Start()) << "may start again";
}

// SetAbsent makes the simulated panel refuse the named operation. A refused Activate leaves the
// protocol stopped, and a refused Deactivate leaves it started; neither sets an error.
TEST_F(LifecycleTest, RefusedActivationOrDeactivationKeepsTheState) {
    ASSERT_TRUE(HandOver(panel));
    panel.SetAbsent("Activate");
    EXPECT_FALSE(protocol.Start());
    EXPECT_FALSE(protocol.IsStarted());
    panel.SetAbsent("Activate", false);
    ASSERT_TRUE(protocol.Start());
    panel.SetAbsent("Deactivate");
    EXPECT_FALSE(protocol.Stop());
    EXPECT_TRUE(protocol.IsStarted());
    ExpectNoError();
}

// A tag can be made from a configured protocol before Start, but reads and writes with it fail
// with -3 until the protocol is started.
TEST_F(LifecycleTest, ElementRequestsNeedAStartedProtocol) {
    Configure("Olvar");
    auto tag = Tag("T2?0?int");
    std::int32_t value = 0;
    EXPECT_FALSE(protocol.ReadElements(tag.get(), 0, &value, 1));
    ExpectError(-3, "Protocol not started");

    ASSERT_TRUE(HandOver(panel));
    ASSERT_TRUE(protocol.Start());
    EXPECT_TRUE(protocol.ReadElements(tag.get(), 0, &value, 1));
    ASSERT_TRUE(protocol.Stop());
    // The error is reset here so that the check after the write proves the write itself set -3
    // again.
    protocol.SetError(1, "");
    EXPECT_FALSE(protocol.WriteElements(tag.get(), 0, &value, 1));
    ExpectError(-3, "Protocol not started");
    // The refused write never reaches the panel.
    EXPECT_EQ(panel.Log().CountOf("WriteT2"), 0u);
}

// A second hand-over while started swaps the panel that later reads use. The new panel is not
// activated, because the protocol counts as started already.
TEST_F(LifecycleTest, DeviceServicesCanBeReplacedWhileStarted) {
    StartOn("Olvar");
    auto tag = Tag("T2?0?int");
    sim::SimulatedPanel other;
    other.Log().Enable(true);
    other.Store().SetNumber("T2", 99);
    ASSERT_TRUE(HandOver(other));
    std::int32_t value = 0;
    ASSERT_TRUE(protocol.ReadElements(tag.get(), 0, &value, 1));
    EXPECT_EQ(value, 99);
    EXPECT_EQ(panel.Log().CountOf("ReadT2"), 0u);
    EXPECT_EQ(other.Log().CountOf("Activate"), 0u) << "still started";
}

// A Query block holds the code asked about in word 0 and receives 1 or 0 in word 1. The initial 7
// shows the answer is always written.
TEST_F(LifecycleTest, ControlCodes) {
    auto word = [](ControlCode code) { return static_cast<std::int32_t>(code); };
    std::int32_t block[2] = {word(ControlCode::ClearStatus), 7};
    EXPECT_TRUE(protocol.Control(ControlCode::Query, block));
    EXPECT_EQ(block[1], 1);
    block[0] = word(ControlCode::SetStatus);
    EXPECT_TRUE(protocol.Control(ControlCode::Query, block));
    EXPECT_EQ(block[1], 1);
    block[0] = word(ControlCode::DeviceServices);
    EXPECT_TRUE(protocol.Control(ControlCode::Query, block));
    EXPECT_EQ(block[1], 0) << "the device-services code is not announced";

    // Codes that no ControlCode names.
    block[0] = 1;
    block[1] = 2;
    // Unnamed codes return false and leave the block exactly as it was.
    for (std::int32_t unnamed : {1, 2, 3, 7, -1}) {
        EXPECT_FALSE(protocol.Control(static_cast<ControlCode>(unnamed), block)) << unnamed;
    }
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[1], 2);

    // A block that is not there cannot be read or answered.
    for (ControlCode code : {ControlCode::Query, ControlCode::SetStatus, ControlCode::DeviceServices}) {
        // With no block, the DeviceServices code cannot store anything, so no device services are
        // held afterwards.
        EXPECT_FALSE(protocol.Control(code, nullptr)) << word(code);
    }
    EXPECT_EQ(protocol.GetDeviceServices(), nullptr);
}

// The block carries the pointer value itself in its first bytes. HandOver in the fixture passes
// the address of a pointer variable, which has the same layout.
TEST_F(LifecycleTest, DeviceServicesPointerIsHeldAtTheStartOfTheBlock) {
    std::array<std::int32_t, 4> block{};
    DeviceServices* device = &panel;
    std::memcpy(block.data(), &device, sizeof device);
    ASSERT_TRUE(protocol.Control(ControlCode::DeviceServices, block.data()));
    EXPECT_EQ(protocol.GetDeviceServices(), &panel);
}

}  // namespace
}  // namespace tavo::testing
