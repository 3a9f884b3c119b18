// ReadElements of Protocol_TAVO against the simulated panel: which device
// operation each memory type reaches, with which arguments, and what the
// protocol makes of the answer.
#include <cstring>

#include "FakeTag.h"
#include "SysvarsFixture.h"
#include "config/ConfigParser.h"
#include "sysvars/ElementHandler.h"

namespace tavo::testing {
namespace {

using ReadsTest = SysvarsTest;

// Per-variable, keyed and indexed reads: the operation and its arguments.
TEST_F(ReadsTest, EachMemoryTypeReachesItsOperation) {
    // Each case gives the model the tag is created under, the specification, the index and count
    // passed to ReadElements, and the single panel call expected in return: its operation, text
    // and numbers. The numbers differ by type: string reads pass the count (N4 gives 17), RET_MEM
    // passes index then count (100, 4), DB_MS passes count then index (8, 2), and the K7 reads
    // pass three numbers whose first is 0 on Farnel but 1 on Elvon and Gurnit.
    const struct {
        const char* model;
        const char* spec;
        std::int32_t index;
        std::int32_t count;
        const char* operation;
        const char* text;
        std::vector<std::int64_t> numbers;
    } cases[] = {
        {"Olvar", "T1?0?uint64", 0, 1, "ReadT1", "", {1}},
        {"Olvar", "DC?0?int", 0, 1, "ReadDC", "", {1}},
        {"Olvar", "N4?0?string-17", 0, 17, "ReadN4", "", {17}},
        {"Dulf", "W8?0?byte", 0, 1, "ReadW8", "", {1}},
        {"Dulf", "W68?0?string-4", 0, 4, "ReadW68", "", {4}},
        {"Olvar", "VCS_P?0?unsignedShort", 0, 1, "ReadVCS_P", "", {1}},
        {"Olvar", "I6?0?string-4", 0, 4, "ReadI6", "", {4}},
        {"Elvon", "SYS_COUNTRY?0?string-2", 0, 2, "ReadSYS_COUNTRY", "", {2}},
        {"Harnok", "WIFI_ID?0?string-33", 0, 33, "ReadWifi", "WIFI_ID", {33}},
        {"Abrin", "GNSS_AL?0?double", 0, 1, "ReadGnss", "GNSS_AL", {1}},
        {"Harnok", "Uom?0?int", 0, 1, "ReadConfigValue", "Uom", {1}},
        {"Harnok", "Uuid?0?string-16", 0, 16, "ReadSystemValue", "Uuid", {16}},
        {"Sarnel", "DG?0?boolean", 0, 8, "ReadSystemValue", "debug_rw", {8}},
        {"Sarnel", "DI1?0?string-8", 0, 8, "ReadSystemValue", "model/familyId", {8}},
        {"Sarnel", "DI2?0?string-2", 0, 2, "ReadSystemValue", "model/subfamilyId", {2}},
        {"Sarnel", "DI3?0?string-2", 0, 2, "ReadSystemValue", "model/hwRevision", {2}},
        {"Sarnel", "DI4?0?string-8", 0, 8, "ReadSystemValue", "model/dispSize", {8}},
        {"Farnel", "HAP_TIMEOUT?0?unsignedShort", 0, 1, "ReadHap", "TIMEOUT", {1}},
        {"Gostel", "RET_MEM?100?int", 100, 4, "ReadRetentive", "", {100, 4}},
        {"Ilvet", "ACD?2?float", 2, 1, "ReadACD", "", {2, 1}},
        {"Olvar", "DB_ST?3?unsignedByte", 3, 1, "ReadDB_ST", "", {3}},
        {"Olvar", "DB_EC?10?unsignedByte", 10, 1, "ReadDB_EC", "", {10}},
        {"Olvar", "DB_MS?2?string-8", 2, 8, "ReadDB_MS", "", {8, 2}},
        {"Nosk", "NoskI1?0?boolean", 0, 8, "ReadNoskPoint", "I", {1}},
        {"Nosk", "NoskL4?0?unsignedByte", 0, 1, "ReadNoskPoint", "L", {4}},
        {"Elvon", "K7_DOP?0?boolean-4", 2, 1, "ReadK7Value", "DOP", {1, 2, 1}},
        {"Farnel", "K7_PO?1?unsignedShort", 1, 1, "ReadK7Value", "PO", {0, 1, 1}},
        {"Gurnit", "K7_PO?1?unsignedShort", 1, 1, "ReadK7Value", "PO", {1, 1, 1}},
    };
    // The panel is handed over and the protocol started once; after that, each case builds its tag
    // on its own model through TagOn.
    HandOver(panel);
    ASSERT_TRUE(protocol.Start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        auto tag = TagOn(c.model, c.spec);
        // The log is cleared after the tag is made, so the exactly-one-call check counts only what
        // ReadElements itself asked of the panel.
        panel.Log().Clear();
        std::vector<std::uint8_t> buffer(64, 0);
        EXPECT_TRUE(protocol.ReadElements(tag.get(), c.index, buffer.data(), c.count));
        ASSERT_EQ(panel.Log().Calls().size(), 1u);
        const sim::PanelCall& call = panel.Log().Calls().front();
        EXPECT_EQ(call.operation, c.operation);
        EXPECT_EQ(call.text, c.text);
        EXPECT_EQ(call.numbers, c.numbers);
    }
    // None of the reads above may leave an error behind.
    ExpectNoError();
}

TEST_F(ReadsTest, ValuesArriveInTheNaturalLayout) {
    StartOn("Olvar");
    auto clock = Tag("T1?0?uint64");
    std::uint64_t seconds = 0;
    ASSERT_TRUE(protocol.ReadElements(clock.get(), 0, &seconds, 1));
    EXPECT_EQ(static_cast<std::int64_t>(seconds), panel.Store().Number("T1"));

    // The 17th byte stays zero, so EXPECT_STREQ reads the address as the stored text of 12
    // characters.
    auto address = Tag("N1?0?string-16");
    char text[17] = {};
    ASSERT_TRUE(protocol.ReadElements(address.get(), 0, text, 16));
    EXPECT_STREQ(text, "192.168.1.50");
}

// The device gives no reason; the read still leaves a fresh error rather
// than the text of an earlier failure.
TEST_F(ReadsTest, FailingDeviceOperationsLeaveAFreshError) {
    // SetAbsent makes the named operations fail on the panel. Setting "stale" with code -6 before
    // each read shows that the failed read replaces it with code -1 and "device read failed".
    StartOn("Harnok");
    panel.SetAbsent("T2");
    panel.SetAbsent("WIFI_CH");
    panel.SetAbsent("NFC");
    std::uint8_t buffer[8] = {};
    for (const char* spec : {"WIFI_CH?0?int", "NFC?0?unsignedByte"}) {
        auto tag = Tag(spec);
        protocol.SetError(-6, "stale");
        EXPECT_FALSE(protocol.ReadElements(tag.get(), 0, buffer, 1)) << spec;
        ExpectError(-1, "device read failed");
    }
    auto t2 = TagOn("Olvar", "T2?0?int");
    protocol.SetError(-6, "stale");
    EXPECT_FALSE(protocol.ReadElements(t2.get(), 0, buffer, 1));
    ExpectError(-1, "device read failed");
}

// NFC_UID and NFC_TEXT both reach ReadNfc with the tag's index and the count 5. With index 6 the
// text read from "hello panel" is "panel"; with index 0 it is "hello".
TEST_F(ReadsTest, AllNfcTypesReadTheSameMemoryAtTheTagsIndex) {
    StartOn("Tobric");
    for (const char* spec : {"NFC_UID?0?string-4", "NFC_TEXT?6?string-5"}) {
        auto tag = Tag(spec);
        char text[8] = {};
        panel.Log().Clear();
        // spec[4] is 'U' in "NFC_UID" and 'T' in "NFC_TEXT", which picks index 0 or 6.
        const std::int32_t index = spec[4] == 'U' ? 0 : 6;
        ASSERT_TRUE(protocol.ReadElements(tag.get(), index, text, 5));
        const sim::PanelCall call = OnlyCall("ReadNfc");
        EXPECT_EQ(call.numbers, (std::vector<std::int64_t>{index, 5}));
        EXPECT_EQ(std::string(text), std::string("hello panel").substr(static_cast<std::size_t>(index), 5));
    }
}

// Even with K7_PO absent on the panel the read answers true and the value comes back as 0.
TEST_F(ReadsTest, K7ReadsSucceedWhateverTheDeviceDid) {
    StartOn("Farnel");
    panel.SetAbsent("K7_PO");
    auto tag = Tag("K7_PO?1?unsignedShort");
    std::uint16_t value = 0;
    EXPECT_TRUE(protocol.ReadElements(tag.get(), 1, &value, 1));
    EXPECT_EQ(value, 0);
}

// Sensors: the value, a missing sensor and a value not yet valid.
TEST_F(ReadsTest, Sensors) {
    // Each case hands over a fresh panel, so absent or not-ready sensors from earlier cases do not
    // carry over. Absent names the panel operation (GetTemperature), while NotReady names the
    // sensor value (Temperature/1, Pressure). The error is reset to code 1 with empty text first,
    // so success cases prove that nothing was recorded. Failure texts are compared exactly as
    // written, and a failed read leaves the value at 0.
    enum class Setup { None, Absent, NotReady };
    const struct {
        const char* model;
        const char* spec;
        Setup setup;
        const char* feature;
        bool result;
        std::int32_t code;
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"Ilvet", "TMP?0?int", Setup::None, "", true, 1, "", 24},
        {"Ilvet", "TMP?0?int", Setup::Absent, "GetTemperature", false, -6, "Temperature sensor not available", 0},
        {"Ilvet", "TMP?0?int", Setup::NotReady, "Temperature/1", false, -6,
         "Temperature value temporary  not available", 0},
        {"Ilvet", "PP?0?int", Setup::None, "", true, 1, "", 1013},
        {"Ilvet", "PP?0?int", Setup::Absent, "GetPressure", false, -6, "Pressure sensor not available", 0},
        {"Ilvet", "PP?0?int", Setup::NotReady, "Pressure", false, -6, "Pressure value temporary  not available", 0},
        {"Farnel", "PS?0?int", Setup::Absent, "GetProximity", false, -6, "Proximity sensor not available", 0},
        {"Farnel", "PS?0?int", Setup::NotReady, "Proximity", false, -6, "Proximity value temporary  not available", 0},
        {"Jorm", "LS?0?int", Setup::None, "", true, 1, "", 320},
        {"Jorm", "LS?0?int", Setup::Absent, "GetLight", false, -6, "Light sensor not available", 0},
        {"Jorm", "LS?0?int", Setup::NotReady, "Light", false, -6, "Light value temporary  not available", 0},
        {"Ilvet", "HUP?0?int", Setup::None, "", true, 1, "", 45},
        {"Ilvet", "HUP?0?int", Setup::Absent, "GetSensorHU", false, -6, "Pressure sensor not available", 0},
        {"Ilvet", "AM?0?int", Setup::None, "", true, 1, "", 350},
        {"Ilvet", "AM?0?int", Setup::Absent, "GetCurrent", false, -6, "Corrent sensor not available", 0},
        {"Ilvet", "VV?0?int", Setup::Absent, "GetVoltage", false, -6, "Voltage sensor not available", 0},
        {"Casmo", "VB?0?float", Setup::Absent, "VB", false, -6, "Temperature sensor not available", 0},
    };
    HandOver(panel);
    ASSERT_TRUE(protocol.Start());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " " + c.feature);
        sim::SimulatedPanel fresh;
        ASSERT_TRUE(HandOver(fresh));
        if (c.setup == Setup::Absent) fresh.SetAbsent(c.feature);
        if (c.setup == Setup::NotReady) fresh.SetSensorNotReady(c.feature);
        protocol.SetError(1, "");
        auto tag = TagOn(c.model, c.spec);
        std::int32_t value = 0;
        EXPECT_EQ(protocol.ReadElements(tag.get(), 0, &value, 1), c.result);
        ExpectError(c.code, c.text);
        EXPECT_EQ(value, c.value);
    }
}

// TMC and HUC deliver one 16-bit number: bytes 2 and 3 keep their 0xEE filler. They answer true
// and 0 even when their sensor operation is absent, and the panel call carries the number 4. The
// absence flags of both operations are cleared at the start of each case with SetAbsent(name,
// false).
TEST_F(ReadsTest, SixteenBitSensorsAlwaysSucceed) {
    StartOn("Harnok");
    const struct {
        const char* spec;
        const char* absent;
        std::int16_t value;
    } cases[] = {{"TMC?0?short", "", 37},
                 {"HUC?0?short", "", 44},
                 {"TMC?0?short", "GetTemperature", 0},
                 {"HUC?0?short", "GetSensorHU", 0}};
    for (const auto& c : cases) {
        panel.SetAbsent("GetTemperature", false);
        panel.SetAbsent("GetSensorHU", false);
        if (*c.absent != '\0') panel.SetAbsent(c.absent);
        panel.Log().Clear();
        auto tag = Tag(c.spec);
        std::uint8_t buffer[4] = {0, 0, 0xEE, 0xEE};
        EXPECT_TRUE(protocol.ReadElements(tag.get(), 0, buffer, 1)) << c.spec;
        std::int16_t value = 0;
        std::memcpy(&value, buffer, sizeof value);
        EXPECT_EQ(value, c.value) << c.spec;
        EXPECT_EQ(buffer[2], 0xEE) << "one 16-bit number only";
        EXPECT_EQ(panel.Log().Calls().front().numbers, std::vector<std::int64_t>{4}) << "sensor 4";
    }
}

// These types answer without a useful device value. P and EE fail with -6 and write 0 into the
// first byte. EF answers true and leaves the buffer untouched. GI_in3 answers true with 0. LumboI1
// fails with "device read failed".
TEST_F(ReadsTest, FixedAnswers) {
    StartOn("Brenit");
    auto pot = Tag("P?1?unsignedByte");
    std::uint8_t buffer[4] = {0xAB, 0xAB, 0xAB, 0xAB};
    EXPECT_FALSE(protocol.ReadElements(pot.get(), 1, buffer, 1));
    ExpectError(-6, "Potentiometer not available");
    EXPECT_EQ(buffer[0], 0);

    auto battery = TagOn("Dulf", "EE?0?unsignedByte");
    buffer[0] = 0xAB;
    EXPECT_FALSE(protocol.ReadElements(battery.get(), 0, buffer, 1));
    ExpectError(-6, "Battery charging status not available");
    EXPECT_EQ(buffer[0], 0);

    auto vibration = Tag("EF?0?boolean");
    buffer[0] = 0xAB;
    EXPECT_TRUE(protocol.ReadElements(vibration.get(), 0, buffer, 8));
    EXPECT_EQ(buffer[0], 0xAB) << "untouched";

    auto input = TagOn("Kaltis", "GI_in3?0?boolean");
    EXPECT_TRUE(protocol.ReadElements(input.get(), 0, buffer, 8));
    EXPECT_EQ(buffer[0], 0);

    auto lumbo = TagOn("Lumbo", "LumboI1?0?boolean");
    EXPECT_FALSE(protocol.ReadElements(lumbo.get(), 0, buffer, 8));
    ExpectError(-1, "device read failed");
    // The log is not cleared anywhere in this test, so the empty log means none of the reads above
    // made a panel call.
    EXPECT_TRUE(panel.Log().Calls().empty());
}

// In names of the form JQ14#<slot><letter>, the slot digit minus one is the only number passed (1
// gives 0, 4 gives 3). The module and letter choose the operation. When "JQ14#2" is absent, the
// read fails with -6 and "Plugin not available".
TEST_F(ReadsTest, PluginModulePointsBySlot) {
    StartOn("Emvar");
    const struct {
        const char* name;
        const char* operation;
        std::int64_t slot;
    } cases[] = {{"JQ14#1I", "ReadJQ14I", 0},
                 {"JQ14#2D", "ReadJQ14D", 1},
                 {"JQ14#3O", "ReadJQ14O", 2},
                 {"JQ15#4O", "ReadJQ15O", 3}};
    for (const auto& c : cases) {
        auto tag = Tag(std::string(c.name) + "?0?unsignedByte");
        panel.Log().Clear();
        std::uint8_t point = 0xFF;
        EXPECT_TRUE(protocol.ReadElements(tag.get(), 0, &point, 1)) << c.name;
        EXPECT_EQ(OnlyCall(c.operation).numbers, std::vector<std::int64_t>{c.slot});
    }
    panel.SetAbsent("JQ14#2");
    auto missing = Tag("JQ14#2I?0?unsignedByte");
    std::uint8_t point = 0;
    EXPECT_FALSE(protocol.ReadElements(missing.get(), 0, &point, 1));
    ExpectError(-6, "Plugin not available");
}

// The LED answer arrives as six ints: the state; the colour 0x10C0FF split into 0x10, 0xC0 and
// 0xFF; then 500 and 250. GetLed is asked for number 3.
TEST_F(ReadsTest, LedDeliversStateColourChannelsAndTimes) {
    StartOn("Ilvet");
    ASSERT_TRUE(panel.SetLed(3, 1, 0x10C0FF, 500, 250));
    auto tag = Tag("LED1?0?unsignedInt-6");
    std::int32_t values[6] = {};
    EXPECT_TRUE(protocol.ReadElements(tag.get(), 0, values, 6));
    EXPECT_EQ(std::vector<std::int32_t>(values, values + 6),
              (std::vector<std::int32_t>{1, 0x10, 0xC0, 0xFF, 500, 250}));
    EXPECT_EQ(panel.Log().CallsTo("GetLed").back().numbers, std::vector<std::int64_t>{3});

    // A count of 5 instead of 6 still answers true but writes nothing, leaving all six ints at
    // zero.
    std::int32_t few[6] = {};
    EXPECT_TRUE(protocol.ReadElements(tag.get(), 0, few, 5));
    EXPECT_EQ(std::vector<std::int32_t>(few, few + 6), std::vector<std::int32_t>(6, 0));
}

// XCS reads the cloud service state through GetService("cloud"). Reading the command type XCE
// fails with -1 "unknown memory type". An unreadable x11vnc service makes XVS fail with -6.
TEST_F(ReadsTest, ServiceStatesAndWriteOnlyCommands) {
    StartOn("Mirtel");
    panel.Service("cloud").SetState(sim::kServiceRunning);
    auto state = Tag("XCS?0?int");
    std::int32_t value = -1;
    EXPECT_TRUE(protocol.ReadElements(state.get(), 0, &value, 1));
    EXPECT_EQ(value, sim::kServiceRunning);
    EXPECT_EQ(OnlyCall("GetService").text, "cloud");

    auto command = Tag("XCE?0?boolean");
    EXPECT_FALSE(protocol.ReadElements(command.get(), 0, &value, 8));
    ExpectError(-1, "unknown memory type");

    panel.Service("x11vnc").SetUnreadable(true);
    auto vnc = Tag("XVS?0?int");
    EXPECT_FALSE(protocol.ReadElements(vnc.get(), 0, &value, 1));
    ExpectError(-6, "could not read service state");

    // When the service itself is absent, the state and command types of each model fail with -3
    // and a text naming that service.
    const struct {
        const char* model;
        const char* spec;
        const char* service;
        const char* text;
    } missing[] = {
        {"Mirtel", "XCS?0?int", "cloud", "could not create cloud service object"},
        {"Mirtel", "XVE?0?boolean", "x11vnc", "could not create vnc service object"},
        {"Sarnel", "XTS?0?int", "telnet", "could not create telnet service object"},
        {"Abrin", "MS?0?int", "mobile", "could not create mobile service object"},
    };
    for (const auto& c : missing) {
        panel.SetAbsent(c.service);
        auto tag = TagOn(c.model, c.spec);
        EXPECT_FALSE(protocol.ReadElements(tag.get(), 0, &value, 1)) << c.spec;
        ExpectError(-3, c.text);
    }
}

// MO gives the operator text, and MT gives 4 from the mobile service. MX reaches ReadMX with
// numbers 1 and 1, taken from the request's index 1 and count 1.
TEST_F(ReadsTest, MobileProperties) {
    StartOn("Abrin");
    auto operatorName = Tag("MO?0?string-10");
    char text[11] = {};
    ASSERT_TRUE(protocol.ReadElements(operatorName.get(), 0, text, 10));
    EXPECT_STREQ(text, "Netz Mobil");

    auto technology = Tag("MT?0?int");
    std::int32_t value = 0;
    ASSERT_TRUE(protocol.ReadElements(technology.get(), 0, &value, 1));
    EXPECT_EQ(value, 4);

    auto cells = Tag("MX?1?unsignedInt");
    panel.Log().Clear();
    ASSERT_TRUE(protocol.ReadElements(cells.get(), 1, &value, 1));
    EXPECT_EQ(OnlyCall("ReadMX").numbers, (std::vector<std::int64_t>{1, 1})) << "the request's index";

    // MD, ME and MR are commands: reading them fails with -1 "unknown memory type". The error is
    // reset before each one so every failure is fresh.
    for (const char* spec : {"MD?0?boolean", "ME?0?boolean", "MR?0?boolean"}) {
        protocol.SetError(1, "");
        auto command = Tag(spec);
        EXPECT_FALSE(protocol.ReadElements(command.get(), 0, &value, 8)) << spec;
        ExpectError(-1, "unknown memory type");
    }

    // An unreadable mobile service fails a property read (MT) and a state read (MS) with -6, each
    // with its own text.
    panel.Service("mobile").SetUnreadable(true);
    EXPECT_FALSE(protocol.ReadElements(technology.get(), 0, &value, 1));
    ExpectError(-6, "could not read service property");
    auto mobileState = Tag("MS?0?int");
    EXPECT_FALSE(protocol.ReadElements(mobileState.get(), 0, &value, 1));
    ExpectError(-6, "could not read service state");
}

// Names outside the catalogue still resolve by the same rules.
TEST_F(ReadsTest, RulesForNamesOutsideTheCatalogue) {
    const struct {
        const char* name;
        bool result;
        std::int32_t code;
        const char* text;
    } cases[] = {
        {"JQ14#5I", false, -1, "invalid slot number"},
        {"JQ15#0O", false, -1, "invalid slot number"},
        {"JQ14#2X", false, -1, "invalid plugin operation"},
        {"JQ15#1I", false, -1, "invalid plugin operation"},
        {"MK", false, -1, "unknown memory type"},
        {"Mq", false, -1, "unknown memory type"},
        {"W69", true, 1, ""},
        {"NOTHING", true, 1, ""},
    };
    ConfigParser config;
    FakeTag tag("x", nullptr);
    for (const auto& c : cases) {
        protocol.SetError(1, "");
        panel.Log().Clear();
        const ElementHandler handler = ResolveElementHandler(c.name);
        // Only the first byte is 0xAB, so an untouched buffer shows that the read wrote nothing.
        std::uint8_t buffer[4] = {0xAB};
        EXPECT_EQ(handler.read(handler, ElementRequest{protocol, panel, config, tag, 0, 1}, buffer), c.result)
            << c.name;
        ExpectError(c.code, c.text);
        if (c.result) {
            EXPECT_EQ(buffer[0], 0xAB) << "untouched";
            EXPECT_TRUE(panel.Log().Calls().empty());
        }
    }
}

}  // namespace
}  // namespace tavo::testing
