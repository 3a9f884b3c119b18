// WriteElements of Protocol_TAVO against the simulated panel: which device
// operation each memory type reaches, service commands, the LED and the
// refusals.
#include <cstring>

#include "SysvarsFixture.h"

namespace tavo::testing {
namespace {

using WritesTest = SysvarsTest;

// Copies the four bytes of the value in host byte order, so the expectation is the exact bytes the
// caller handed to WriteElements.
std::vector<std::uint8_t> BytesOf(std::int32_t value) {
    std::vector<std::uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Each row names a model, a tag specification, the index and count given to WriteElements and the
// last panel call that write must reach. For rows whose numbers are the index and count, the
// expectation follows WriteElements' own arguments: RET_MEM written at index 16 with count 4
// expects {16, 4}.
TEST_F(WritesTest, EachMemoryTypeReachesItsOperation) {
    // text and numbers are the expected text and numeric arguments of that last panel call. An
    // empty text means the call is expected to carry none.
    const struct {
        const char* model;
        const char* spec;
        std::int32_t index;
        std::int32_t count;
        const char* operation;
        const char* text;
        std::vector<std::int64_t> numbers;
    } cases[] = {
        {"Olvar", "T7?0?int", 0, 1, "WriteT7", "", {1}},
        {"Olvar", "DB?0?int", 0, 1, "WriteDB", "", {1}},
        {"Olvar", "N5?0?string-4", 0, 4, "WriteN5", "", {4}},
        {"Casmo", "VI?0?boolean", 0, 8, "WriteVI", "", {8}},
        {"Brenit", "WL?0?int", 0, 1, "WriteWL", "", {1}},
        {"Olvar", "VCS_P?0?unsignedShort", 0, 1, "WriteVCS_P", "", {1}},
        {"Harnok", "WIFI_CH?0?int", 0, 1, "WriteWifi", "WIFI_CH", {1}},
        {"Abrin", "GNSS_EN?0?boolean", 0, 1, "WriteGnss", "GNSS_EN", {1}},
        {"Harnok", "Uom?0?int", 0, 1, "WriteConfigValue", "Uom", {1}},
        {"Sarnel", "DG?0?boolean", 0, 8, "WriteSystemValue", "debug_rw", {8}},
        {"Farnel", "HAP_MODE?0?boolean", 0, 8, "WriteHap", "MODE", {8}},
        {"Tobric", "NFC_TEXT?0?string-4", 5, 4, "WriteNfc", "", {5, 4}},
        {"Tobric", "NFC_WUID?0?string-4", 9, 4, "WriteNfc", "", {9, 4}},
        {"Gostel", "RET_MEM?16?int", 16, 4, "WriteRetentive", "", {16, 4}},
        {"Nosk", "NoskL3?0?unsignedByte", 0, 1, "WriteNoskPoint", "L", {3}},
        {"Elvon", "K7_DOP?0?boolean-4", 1, 1, "WriteK7Value", "DOP", {1, 1, 1}},
        {"Emvar", "JQ14#1O?0?unsignedByte", 0, 1, "WriteJQ14O", "", {0}},
        {"Emvar", "JQ15#3O?0?unsignedByte", 0, 1, "WriteJQ15O", "", {2}},
        {"Abrin", "MA?0?string-8", 0, 8, "SetProperty", "MA", {8}},
    };
    // The panel is handed over and the protocol started once, before any case. Every tag is then
    // made with TagOn for its row's model on that started protocol.
    HandOver(panel);
    ASSERT_TRUE(protocol.Start());
    for (const auto& c : cases) {
        // Labels a failure inside the loop with the specification of the row that failed.
        SCOPED_TRACE(c.spec);
        auto tag = TagOn(c.model, c.spec);
        // Clearing the log per row makes calls.back() the last call of this write, not one left
        // over from an earlier row.
        panel.Log().Clear();
        // Sixty-four bytes of 1 cover every count in the table, from one 4-byte int up to eight
        // string or boolean elements.
        const std::vector<std::uint8_t> data(64, 1);
        EXPECT_TRUE(protocol.WriteElements(tag.get(), c.index, data.data(), c.count));
        const auto& calls = panel.Log().Calls();
        // ASSERT stops the row before calls.back() is taken from an empty vector.
        ASSERT_FALSE(calls.empty());
        // Only the last call is compared, so any call made earlier by the same write is not
        // checked here.
        const sim::PanelCall& call = calls.back();
        EXPECT_EQ(call.operation, c.operation);
        EXPECT_EQ(call.text, c.text);
        EXPECT_EQ(call.numbers, c.numbers);
    }
    // Checked once after the loop, so a single error raised by any row fails the test.
    ExpectNoError();
}

// A 4-byte int written to T7 must reach WriteT7 as its raw bytes and end up as the store's number
// for T7.
TEST_F(WritesTest, WrittenValueIsWhatTheDeviceHolds) {
    StartOn("Olvar");
    auto tag = Tag("T7?0?int");
    const std::int32_t year = 2031;
    ASSERT_TRUE(protocol.WriteElements(tag.get(), 0, &year, 1));
    EXPECT_EQ(OnlyCall("WriteT7").bytes, BytesOf(year));
    EXPECT_EQ(panel.Store().Number("T7"), year);
}

TEST_F(WritesTest, FailingDeviceOperationsLeaveAFreshError) {
    StartOn("Gostel");
    auto tag = Tag("RET_MEM?0?int");
    const std::int32_t value = 1;
    // A stale error is seeded so the check below proves the failed write replaced it instead of
    // leaving it.
    protocol.SetError(-6, "stale");
    // Index 16383 with four elements reaches past the 16384-byte RET_MEM that the loaded-panel
    // test writes in one piece.
    EXPECT_FALSE(protocol.WriteElements(tag.get(), 16383, &value, 4)) << "past the retentive memory";
    ExpectError(-1, "device write failed");
}

// The debug-buffer entries have no write operation of their own; WriteDB
// would change a different variable.
TEST_F(WritesTest, DebugBufferEntriesAreRefusedWithoutReachingWriteDB) {
    StartOn("Olvar");
    // Recorded so the test can prove that none of the refused entries changed the DB variable.
    const std::int32_t before = static_cast<std::int32_t>(panel.Store().Number("DB"));
    for (const char* spec : {"DB_ST?1?unsignedByte", "DB_EC?1?unsignedByte", "DB_MS?1?string-4"}) {
        auto tag = Tag(spec);
        const std::uint8_t data[4] = {9, 9, 9, 9};
        // Only "DB_MS" has 'M' at position 3, so the string entry gets four elements and the byte
        // entries one.
        EXPECT_FALSE(protocol.WriteElements(tag.get(), 1, data, spec[3] == 'M' ? 4 : 1)) << spec;
    }
    // Checked once after the loop, so it shows the error left by the last refusal.
    ExpectError(-1, "device write failed");
    // An empty log shows the refusals reached no panel operation at all, not even a read.
    EXPECT_TRUE(panel.Log().Calls().empty());
    EXPECT_EQ(panel.Store().Number("DB"), before);
}

// The cases are an input slot written as if it were an output, an output slot whose module is
// absent, and a legacy plug-in entry. The legacy entry is refused before any panel call.
TEST_F(WritesTest, PluginModules) {
    StartOn("Emvar");
    auto input = Tag("JQ14#1I?0?unsignedByte");
    const std::uint8_t point = 1;
    EXPECT_FALSE(protocol.WriteElements(input.get(), 0, &point, 1));
    // Writing an input is refused with -1, unlike the -6 given for a missing plug-in below.
    ExpectError(-1, "invalid plugin operation");

    panel.SetAbsent("JQ15#2");
    auto output = Tag("JQ15#2O?0?unsignedByte");
    // Replaces the previous error, so the check after this write sees only this write's result.
    protocol.SetError(1, "");
    EXPECT_FALSE(protocol.WriteElements(output.get(), 0, &point, 1));
    ExpectError(-6, "Plugin not available");

    auto legacy = TagOn("Olvar", "I3?0?int");
    protocol.SetError(1, "");
    // The log is cleared so the empty check below covers only the legacy write.
    panel.Log().Clear();
    EXPECT_FALSE(protocol.WriteElements(legacy.get(), 0, &point, 1));
    ExpectError(-6, "Plugin not available");
    EXPECT_TRUE(panel.Log().Calls().empty());
}

// Six elements make one SetLed call. The second to fourth values are packed into one colour number
// as r << 16 | g << 8 | b, and each channel is capped at 255. Here 300 becomes 255, giving
// 255·65536 + 7·256 + 40 = 16713512.
TEST_F(WritesTest, LedClampsColourChannels) {
    StartOn("Ilvet");
    auto tag = Tag("LED1?0?unsignedInt-6");
    const std::int32_t values[6] = {1, 300, 7, 40, 500, 500};
    EXPECT_TRUE(protocol.WriteElements(tag.get(), 0, values, 6));
    EXPECT_EQ(OnlyCall("SetLed").numbers, (std::vector<std::int64_t>{3, 1, (255 << 16) + (7 << 8) + 40, 500, 500}));

    panel.Log().Clear();
    // With only five elements the write still reports success, yet no SetLed call is made.
    EXPECT_TRUE(protocol.WriteElements(tag.get(), 0, values, 5));
    EXPECT_TRUE(panel.Log().Calls().empty());

    // A negative channel wraps instead of overflowing.
    const std::int32_t negative[6] = {0, -1, 0, 0, 0, 0};
    panel.Log().Clear();
    EXPECT_TRUE(protocol.WriteElements(tag.get(), 0, negative, 6));
    // A red channel of -1 is shifted as it stands: -1 << 16 gives -65536 rather than being raised
    // to 0.
    EXPECT_EQ(OnlyCall("SetLed").numbers[2], -65536);
}

// Start, stop and restart run even when the written value is 0. Each service tag acts on its own
// service: XC on cloud, XV on x11vnc, and XTE on telnet for Sarnel.
TEST_F(WritesTest, ServiceCommandsRunWhateverValueIsWritten) {
    StartOn("Mirtel");
    const std::uint8_t off = 0;
    auto start = Tag("XCE?0?boolean");
    EXPECT_TRUE(protocol.WriteElements(start.get(), 0, &off, 8));
    EXPECT_EQ(panel.Service("cloud").Starts(), 1);
    auto stop = Tag("XVD?0?boolean");
    EXPECT_TRUE(protocol.WriteElements(stop.get(), 0, &off, 8));
    EXPECT_EQ(panel.Service("x11vnc").Stops(), 1);
    auto restart = Tag("XVR?0?boolean");
    EXPECT_TRUE(protocol.WriteElements(restart.get(), 0, &off, 8));
    EXPECT_EQ(panel.Service("x11vnc").Restarts(), 1);
    auto telnet = TagOn("Sarnel", "XTE?0?boolean");
    EXPECT_TRUE(protocol.WriteElements(telnet.get(), 0, &off, 8));
    EXPECT_EQ(panel.Service("telnet").State(), sim::kServiceRunning);
    ExpectNoError();
}

// With the cloud service's commands made to fail, each command gives -3 with its own text.
TEST_F(WritesTest, FailingServiceCommands) {
    StartOn("Mirtel");
    panel.Service("cloud").SetCommandsFail(true);
    const std::uint8_t on = 1;
    const struct {
        const char* spec;
        const char* text;
    } cases[] = {{"XCE?0?boolean", "could not start service"},
                 {"XCD?0?boolean", "could not stop service"},
                 {"XCR?0?boolean", "could not restart service"}};
    for (const auto& c : cases) {
        auto tag = Tag(c.spec);
        EXPECT_FALSE(protocol.WriteElements(tag.get(), 0, &on, 8)) << c.spec;
        ExpectError(-3, c.text);
    }
    // With x11vnc absent, the failure happens earlier, at making the service object, and has a
    // text of its own.
    panel.SetAbsent("x11vnc");
    auto vnc = Tag("XVE?0?boolean");
    EXPECT_FALSE(protocol.WriteElements(vnc.get(), 0, &on, 8));
    ExpectError(-3, "could not create vnc service object");
}

// Writing the state of a service is refused after the service is fetched. GetService is the only
// panel call the write makes.
TEST_F(WritesTest, ServiceStateCannotBeWritten) {
    StartOn("Mirtel");
    auto tag = Tag("XCS?0?int");
    const std::int32_t value = 1;
    EXPECT_FALSE(protocol.WriteElements(tag.get(), 0, &value, 1));
    ExpectError(-1, "device write failed");
    EXPECT_EQ(OnlyCall("GetService").text, "cloud");
    EXPECT_EQ(panel.Log().Calls().size(), 1u) << "nothing but the service was fetched";
}

// Unlike the X service tags, the mobile start tag does nothing for a value of 0 and runs its
// command only for a non-zero value.
TEST_F(WritesTest, MobileCommandsRunOnlyForANonZeroValue) {
    StartOn("Abrin");
    auto start = Tag("ME?0?boolean");
    const std::uint8_t off = 0, on = 1;
    EXPECT_TRUE(protocol.WriteElements(start.get(), 0, &off, 8));
    EXPECT_EQ(panel.Service("mobile").Starts(), 0);
    EXPECT_TRUE(protocol.WriteElements(start.get(), 0, &on, 8));
    EXPECT_EQ(panel.Service("mobile").Starts(), 1);

    panel.Service("mobile").SetCommandsFail(true);
    auto stop = Tag("MD?0?boolean");
    EXPECT_FALSE(protocol.WriteElements(stop.get(), 0, &on, 8));
    ExpectError(-3, "could not stop service");
    auto restart = Tag("MR?0?boolean");
    EXPECT_FALSE(protocol.WriteElements(restart.get(), 0, &on, 8));
    ExpectError(-3, "could not restart service");

    // Resets the error left by the failed restart, so the property writes are judged on their own.
    protocol.SetError(1, "");
    panel.Service("mobile").SetCommandsFail(false);
    auto property = Tag("MJ?0?int");
    const std::int32_t value = 3;
    EXPECT_TRUE(protocol.WriteElements(property.get(), 0, &value, 1));
    // The written value lands in the mobile service's properties under the tag's own memory-type
    // name.
    EXPECT_EQ(panel.Service("mobile").Properties().Number("MJ"), 3);
    auto readOnly = Tag("MS?0?int");
    EXPECT_FALSE(protocol.WriteElements(readOnly.get(), 0, &value, 1)) << "no such property";
    ExpectError(-1, "device write failed");

    // With the mobile service absent, even a zero write fails, because the service object must be
    // made before the value is looked at.
    panel.SetAbsent("mobile");
    EXPECT_FALSE(protocol.WriteElements(start.get(), 0, &off, 8));
    ExpectError(-3, "could not create mobile service object");
}

// Each row writes one element and must reach no panel call. Rows expecting false must leave -1
// "device write failed", and rows expecting true must leave no error at all.
TEST_F(WritesTest, RefusalsAndNoOps) {
    const struct {
        const char* model;
        const char* spec;
        bool result;
    } cases[] = {
        {"Lumbo", "LumboO1?0?boolean", false},
        {"Pellox", "FerroxL1?0?unsignedByte", false},
        {"Wendol", "WendolO2?0?boolean", false},
        {"Casmo", "V1?0?unsignedInt", false},
        {"Olvar", "L2?0?int", false},
        {"Olvar", "C1?0?int", false},
        {"Olvar", "C2?0?string-4", false},
        {"Olvar", "J1?0?uint64", false},
        {"Olvar", "K3?0?uint64", false},
        {"Olvar", "K5?0?string-4", false},
        {"Olvar", "S2?0?uint64", false},
        {"Elvon", "SYS_COUNTRY?0?string-2", false},
        {"Kaltis", "GO_out3?0?boolean", true},
        {"Brenit", "P?1?unsignedByte", true},
        {"Olvar", "A1?0?int", true},
        {"Ilvet", "TMP?0?int", true},
        {"Sarnel", "DI1?0?string-4", true},
        {"Olvar", "E2?0?unsignedInt", true},
        {"Olvar", "N1?0?string-4", true},
        {"Olvar", "R1?0?string-4", true},
        {"Dulf", "W1?0?unsignedByte", true},
        {"Harnok", "Uuid?0?string-4", true},
        {"Olvar", "U1?0?string-4", true},
        {"Harnok", "HUC?0?short", true},
        {"Olvar", "VCS_ST?0?unsignedByte", true},
        {"Ilvet", "VV?0?int", true},
        {"Jorm", "LS?0?int", true},
        {"Kaltis", "GI_in1?0?boolean", true},
    };
    HandOver(panel);
    ASSERT_TRUE(protocol.Start());
    for (const auto& c : cases) {
        auto tag = TagOn(c.model, c.spec);
        panel.Log().Clear();
        const std::uint8_t data[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        // Resets the error before each row, so ExpectNoError judges this write and not an earlier
        // refusal.
        protocol.SetError(1, "");
        EXPECT_EQ(protocol.WriteElements(tag.get(), 0, data, 1), c.result) << c.spec;
        EXPECT_TRUE(panel.Log().Calls().empty()) << c.spec;
        if (c.result) {
            ExpectNoError();
        } else {
            ExpectError(-1, "device write failed");
        }
    }

    // Vibration fails with -6 and its own text rather than the generic refusal of the rows above.
    auto vibration = TagOn("Dulf", "EF?0?boolean");
    const std::uint8_t on = 1;
    EXPECT_FALSE(protocol.WriteElements(vibration.get(), 0, &on, 8));
    ExpectError(-6, "Vibration not available");
}

}  // namespace
}  // namespace tavo::testing
