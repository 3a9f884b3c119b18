// The simulated panel driven through the DeviceServices interface, as the
// protocol drives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SimulatedPanel.h"

namespace tavo::sim {
namespace {

// The fixture turns the call log on so that tests can check the arguments the panel received.
class SimulatedPanelTest : public ::testing::Test {
protected:
    SimulatedPanelTest() { panel.Log().Enable(true); }

    SimulatedPanel panel;
    // This reference depends on panel being declared first, because members are initialised in
    // declaration order.
    DeviceServices& device = panel;
};

TEST_F(SimulatedPanelTest, PerVariableWriteIsReadBack) {
    const std::int32_t written = 2031;
    ASSERT_TRUE(device.WriteT7(&written, 1));
    std::int32_t read = 0;
    ASSERT_TRUE(device.ReadT7(&read, 1));
    EXPECT_EQ(read, written);

    const auto writes = panel.Log().CallsTo("WriteT7");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].numbers, std::vector<std::int64_t>{1});
    // 2031 is 0x07EF, logged as the little-endian bytes EF 07 00 00; numbers holds the count
    // argument 1.
    EXPECT_EQ(writes[0].bytes, (std::vector<std::uint8_t>{0xEF, 0x07, 0, 0}));
}

// N1 holds 64 bytes: its text, zero-padded. A read of 80 fills those 64 and
// leaves the caller's last 16 bytes as they were.
TEST_F(SimulatedPanelTest, TextShorterThanAskedLeavesTheRestOfTheBuffer) {
    // 0x7f differs from the zero padding, so bytes the read did not touch can be told apart from
    // padded ones.
    constexpr char kUntouched = '\x7f';
    std::string buffer(80, kUntouched);
    ASSERT_TRUE(device.ReadN1(buffer.data(), 80));
    const std::string text = "192.168.1.50";
    EXPECT_EQ(buffer.substr(0, text.size()), text);
    EXPECT_EQ(buffer.substr(text.size(), 64 - text.size()), std::string(64 - text.size(), '\0'));
    EXPECT_EQ(buffer.substr(64), std::string(16, kUntouched));
}

TEST_F(SimulatedPanelTest, BitVariablesCountBits) {
    std::uint8_t bits = 0;
    // The count is in bits, so 8 bits fill exactly one byte.
    ASSERT_TRUE(device.ReadW2(&bits, 8));
    EXPECT_EQ(bits, 1);
}

TEST_F(SimulatedPanelTest, RetentiveMemoryHoldsSixteenKibibytes) {
    const std::uint8_t last = 0x5A;
    // 16383 is the last byte of 16384. A two-byte write there would cross the end, and it fails as
    // a whole.
    EXPECT_TRUE(device.WriteRetentive(16383, 1, &last));
    std::uint8_t read = 0;
    EXPECT_TRUE(device.ReadRetentive(16383, 1, &read));
    EXPECT_EQ(read, last);
    const std::uint8_t two[2] = {1, 2};
    EXPECT_FALSE(device.WriteRetentive(16383, 2, two)) << "past the end";
    EXPECT_FALSE(device.ReadRetentive(16384, 1, &read));
    EXPECT_FALSE(device.WriteRetentive(-1, 1, &last));
}

TEST_F(SimulatedPanelTest, AbsentFeaturesFail) {
    std::int32_t value = 0;
    std::uint8_t byte = 0;
    // The keys name a variable, a method, one plug-in slot, a service and Activate. The checks
    // below show that "JQ14#2" disables index 1 while index 0 still works.
    panel.SetAbsent("T2");
    panel.SetAbsent("GetTemperature");
    panel.SetAbsent("JQ14#2");
    panel.SetAbsent("cloud");
    panel.SetAbsent("Activate");
    EXPECT_FALSE(device.ReadT2(&value, 1));
    EXPECT_FALSE(device.GetTemperature(1, &value));
    EXPECT_FALSE(device.ReadJQ14I(1, &byte));
    EXPECT_TRUE(device.ReadJQ14I(0, &byte));
    EXPECT_EQ(device.GetService("cloud"), nullptr);
    EXPECT_NE(device.GetService("telnet"), nullptr);
    EXPECT_FALSE(device.Activate());

    // Passing false makes the feature present again.
    panel.SetAbsent("T2", false);
    EXPECT_TRUE(device.ReadT2(&value, 1));
}

TEST_F(SimulatedPanelTest, PluginSlotsOutsideTheModuleRangeFail) {
    std::uint8_t byte = 0;
    // Index 4 and index -1 fail while index 3 works, which shows the range the test expects for
    // plug-in slots.
    EXPECT_FALSE(device.ReadJQ15O(4, &byte));
    EXPECT_FALSE(device.WriteJQ14O(-1, &byte));
    byte = 0x0F;
    ASSERT_TRUE(device.WriteJQ14O(3, &byte));
    std::uint8_t read = 0;
    ASSERT_TRUE(device.ReadJQ14O(3, &read));
    EXPECT_EQ(read, 0x0F);
}

TEST_F(SimulatedPanelTest, SensorCanBeTemporarilyNotReady) {
    std::int32_t value = 0;
    ASSERT_TRUE(device.GetTemperature(1, &value));
    const std::int32_t normal = value;
    // While a sensor is not ready, the call still succeeds but yields kSensorNotReady instead of a
    // reading.
    panel.SetSensorNotReady("Temperature/1");
    ASSERT_TRUE(device.GetTemperature(1, &value));
    EXPECT_EQ(value, kSensorNotReady);
    panel.SetSensorNotReady("Temperature/1", false);
    ASSERT_TRUE(device.GetTemperature(1, &value));
    EXPECT_EQ(value, normal);
    EXPECT_FALSE(device.GetTemperature(9, &value)) << "no such sensor";
}

TEST_F(SimulatedPanelTest, ServicesStartStopAndRestart) {
    SystemService* cloud = device.GetService("cloud");
    ASSERT_NE(cloud, nullptr);
    // -5 is preset so the check proves GetState actually wrote the state.
    std::int32_t state = -5;
    // Service calls return 0 on success and a negative value on failure, unlike the bool returns
    // of DeviceServices.
    ASSERT_EQ(cloud->GetState(&state), 0);
    EXPECT_EQ(state, kServiceStopped);

    EXPECT_EQ(cloud->StartService(), 0);
    ASSERT_EQ(cloud->GetState(&state), 0);
    EXPECT_EQ(state, kServiceRunning);
    EXPECT_EQ(cloud->StopService(), 0);
    EXPECT_EQ(cloud->RestartService(), 0);
    EXPECT_EQ(panel.Service("cloud").State(), kServiceRunning);
    // Only RestartService counts here; the start and stop calls before it leave Restarts at 1.
    EXPECT_EQ(panel.Service("cloud").Restarts(), 1);

    // Failing commands leave the state unchanged, and SetUnreadable then makes GetState itself
    // fail.
    panel.Service("cloud").SetCommandsFail(true);
    EXPECT_LT(cloud->StopService(), 0);
    EXPECT_EQ(panel.Service("cloud").State(), kServiceRunning);
    panel.Service("cloud").SetUnreadable(true);
    EXPECT_LT(cloud->GetState(&state), 0);
}

TEST_F(SimulatedPanelTest, MobilePropertiesAreReadAndSet) {
    SystemService* mobile = device.GetService("mobile");
    ASSERT_NE(mobile, nullptr);
    char apn[100] = {};
    ASSERT_GE(mobile->ReadMA(apn, 100), 0);
    EXPECT_STREQ(apn, "internet");

    const char newApn[] = "iot.example";
    // sizeof includes the terminating zero, so the stored APN reads back as a complete C string.
    ASSERT_GE(mobile->SetProperty("MA", newApn, sizeof newApn), 0);
    std::memset(apn, 0, sizeof apn);
    ASSERT_GE(mobile->ReadMA(apn, 100), 0);
    EXPECT_STREQ(apn, newApn);
    EXPECT_LT(mobile->SetProperty("NOPE", newApn, 1), 0);

    std::uint32_t cells[2] = {};
    // A read of 2 items from index 6 ends at item 8 and fits; 1 item from index 8 is past the
    // eight items.
    EXPECT_GE(mobile->ReadMX(cells, 6, 2), 0);
    EXPECT_LT(mobile->ReadMX(cells, 8, 1), 0) << "MX holds eight items";
}

TEST_F(SimulatedPanelTest, LedKeepsWhatWasSet) {
    ASSERT_TRUE(device.SetLed(kPanelLed, 1, 0xFF0728, 500, 250));
    std::int32_t state = 0, colour = 0, on = 0, off = 0;
    ASSERT_TRUE(device.GetLed(kPanelLed, &state, &colour, &on, &off));
    EXPECT_EQ(state, 1);
    EXPECT_EQ(colour, 0xFF0728);
    EXPECT_EQ(on, 500);
    EXPECT_EQ(off, 250);
    EXPECT_FALSE(device.GetLed(1, &state, &colour, &on, &off));
}

TEST_F(SimulatedPanelTest, KeyedValuesUseTheirKeyAndIndex) {
    const std::uint16_t position = 700;
    // The value is written at index 2, and a read of 3 items from index 0 returns it in read[2],
    // although the first arguments differ (0 and 1).
    ASSERT_TRUE(device.WriteK7Value(0, "PO", 2, &position, 1));
    std::uint16_t read[3] = {};
    ASSERT_TRUE(device.ReadK7Value(1, "PO", 0, read, 3));
    EXPECT_EQ(read[2], 700);

    const auto k7 = panel.Log().CallsTo("ReadK7Value");
    ASSERT_EQ(k7.size(), 1u);
    EXPECT_EQ(k7[0].text, "PO");
    // The log keeps the key as text and the first argument, the index and the count as numbers, in
    // call order.
    EXPECT_EQ(k7[0].numbers, (std::vector<std::int64_t>{1, 0, 3}));

    std::int32_t channel = 0;
    EXPECT_TRUE(device.ReadWifi("WIFI_CH", &channel, 1));
    EXPECT_EQ(channel, 6);
    EXPECT_FALSE(device.ReadWifi("WIFI_XX", &channel, 1));
    char uuid[17] = {};
    // The buffer has 17 zeroed bytes, so 16 characters stay terminated for the size check.
    EXPECT_TRUE(device.ReadSystemValue("Uuid", uuid, 16));
    EXPECT_EQ(std::string(uuid).size(), 16u);
}

TEST_F(SimulatedPanelTest, RecordingCanBeSwitchedOff) {
    std::int32_t value = 0;
    // A disabled log drops calls rather than holding them, so only the read made after re-enabling
    // is counted.
    panel.Log().Enable(false);
    device.ReadT2(&value, 1);
    EXPECT_TRUE(panel.Log().Calls().empty());
    panel.Log().Enable(true);
    device.ReadT2(&value, 1);
    EXPECT_EQ(panel.Log().CountOf("ReadT2"), 1u);
}

}  // namespace
}  // namespace tavo::sim
