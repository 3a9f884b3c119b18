// The TAVO plug-in loaded with the dynamic loader and driven the way a host
// drives it: the simulated panel handed over with ControlCode::DeviceServices,
// the protocol started, values read and written through the tag operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LoadedTavoFixture.h"

namespace tavo::testing {
namespace {

// Starts the loaded plug-in on Gostel and records panel calls for every test, so each test sees
// only the calls made by its own tag operations.
class LoadedPanelTest : public LoadedTavoTest {
protected:
    void SetUp() override {
        LoadedTavoTest::SetUp();
        // If the base SetUp failed fatally, the plug-in may not be loaded, so starting on a model
        // is skipped.
        if (HasFatalFailure()) {
            return;
        }
        StartOn("Gostel");
        // Logging is switched on only after StartOn, so the counts taken by the tests begin after
        // start-up.
        panel.Log().Enable(true);
    }
    void TearDown() override {
        // protocol is null when the base SetUp could not load the plug-in. Clearing the status is
        // then skipped.
        if (protocol != nullptr) {
            // The status words are the library's, shared with later tests.
            protocol->Control(ControlCode::ClearStatus, nullptr);
        }
        LoadedTavoTest::TearDown();
    }

    // Gathers the numeric arguments of every logged call to operation, in call order.
    std::vector<std::vector<std::int64_t>> NumbersOf(const std::string& operation) {
        std::vector<std::vector<std::int64_t>> numbers;
        for (const auto& call : panel.Log().CallsTo(operation)) numbers.push_back(call.numbers);
        return numbers;
    }
};

TEST_F(LoadedPanelTest, ReadsAndWritesAValue) {
    ITag* tag = TagOn("Gostel", "RET_MEM?0?int");
    const std::int32_t written = -123456;
    ASSERT_TRUE(protocol->WriteTag(tag, &written));
    std::int32_t read = 0;
    ASSERT_TRUE(protocol->ReadTag(tag, &read));
    EXPECT_EQ(read, written);
    // An int tag at index 0 is written as one retentive request of offset 0 and four bytes.
    EXPECT_EQ(NumbersOf("WriteRetentive"), (std::vector<std::vector<std::int64_t>>{{0, 4}}));

    TimeStampMs time = 0;
    ASSERT_TRUE(protocol->ReadTagStamped(tag, &read, &time));
    // A stamped read must give a non-zero time along with the value.
    EXPECT_GT(time, 0u);
}

TEST_F(LoadedPanelTest, LongValuesAreSplitIntoRequestsOfTheMemoryTypesLimit) {
    ITag* tag = TagOn("Harnok", "NFC?0?string-10000");
    std::vector<char> text(10000, 'x');
    ASSERT_TRUE(protocol->ReadTag(tag, text.data()));
    // 10000 bytes are read in NFC requests of at most 4096 bytes: 4096 + 4096 + 1808 = 10000.
    EXPECT_EQ(NumbersOf("ReadNfc"), (std::vector<std::vector<std::int64_t>>{{0, 4096}, {4096, 4096}, {8192, 1808}}));
    // The simulated NFC text is terminated inside the buffer, so only it is compared.
    EXPECT_EQ(std::string(text.data()), "hello panel");

    ITag* retentive = TagOn("Gostel", "RET_MEM?0?string-16384");
    std::vector<char> whole(16384, 'r');
    ASSERT_TRUE(protocol->WriteTag(retentive, whole.data()));
    // The whole 16384-byte retentive memory goes out as one request, so its limit is at least that
    // size.
    EXPECT_EQ(NumbersOf("WriteRetentive"), (std::vector<std::vector<std::int64_t>>{{0, 16384}}));
}

TEST_F(LoadedPanelTest, BooleanInsideAByteIsWrittenAfterAPreRead) {
    panel.Store().Find("RET_MEM")->bytes[10] = 0x81;
    ITag* tag = TagOn("Gostel", "RET_MEM?10.3?boolean");
    const std::uint8_t on = 1;
    ASSERT_TRUE(protocol->WriteTag(tag, &on));
    // Writing one bit first reads its byte back as one request of offset 10 and length 1.
    EXPECT_EQ(NumbersOf("ReadRetentive"), (std::vector<std::vector<std::int64_t>>{{10, 1}}));
    // Bit 3 is set and the other bits of the byte are kept: 0x81 | 0x08 = 0x89.
    EXPECT_EQ(panel.Store().Find("RET_MEM")->bytes[10], 0x89);
    std::uint8_t read = 0;
    ASSERT_TRUE(protocol->ReadTag(tag, &read));
    EXPECT_EQ(read, 1);
}

TEST_F(LoadedPanelTest, PartOfALargerItemKeepsTheDevicesOtherBytes) {
    panel.Store().SetNumber("T1", 0x1111111122222222);
    ITag* tag = TagOn("Olvar", "T1?0?int");
    const std::int32_t low = 0x33333333;
    ASSERT_TRUE(protocol->WriteTag(tag, &low));
    EXPECT_EQ(panel.Log().CountOf("ReadT1"), 1u);
    // An int tag on the 64-bit T1 writes only the low 32 bits after reading T1 once. The high word
    // 0x11111111 survives, and 0x22222222 becomes 0x33333333.
    EXPECT_EQ(panel.Store().Number("T1"), 0x1111111133333333);
}

// A read-only status tag is refused before any device call, with its own text.
TEST_F(LoadedPanelTest, PipelineRefusalsReachNoDevice) {
    ITag* status = TagOn("Olvar", "A1?0?int");
    const std::int32_t value = 1;
    EXPECT_FALSE(protocol->WriteTag(status, &value));
    ExpectError(-1, "writing to read_only type");

    EXPECT_TRUE(panel.Log().Calls().empty());
}

// The host reads the error state after every false result: it must never
// show the text of an earlier failure.
TEST_F(LoadedPanelTest, EveryRefusalLeavesAFreshError) {
    struct Case {
        const char* model;
        const char* specification;
        bool write;
        // Names what SetAbsent takes away for this case, or nullptr when nothing is taken away.
        const char* absent;  // panel feature made to fail
        std::int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {"Olvar", "A1?0?int", true, nullptr, -1, "writing to read_only type"},
        {"Olvar", "T2?0?int", false, "T2", -1, "device read failed"},
        {"Olvar", "T2?0?int", true, "T2", -1, "device write failed"},
        {"Gostel", "RET_MEM?0?int(foo)", false, nullptr, -9, "read conversion error"},
        {"Gostel", "RET_MEM?0?int(foo)", true, nullptr, -9, "write conversion error"},
        {"Ilvet", "TMP?0?int", false, "GetTemperature", -6, "Temperature sensor not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specification);
        ITag* tag = TagOn(c.model, c.specification);
        ASSERT_NE(tag, nullptr);
        if (c.absent != nullptr) {
            panel.SetAbsent(c.absent);
        }
        // The failing CreateTag leaves an older error, which the read or write below must replace.
        EXPECT_EQ(protocol->CreateTag("stale?0?int"), nullptr);  // leaves an older error
        std::uint8_t value[4] = {};
        EXPECT_FALSE(c.write ? protocol->WriteTag(tag, value) : protocol->ReadTag(tag, value));
        ExpectError(c.code, c.text);
        // The feature is restored, so it is absent only for the case that named it.
        if (c.absent != nullptr) {
            panel.SetAbsent(c.absent, false);
        }
    }

    // After Stop, reads are refused with -3, and that text must also replace the stale one.
    ASSERT_TRUE(protocol->Stop());
    ITag* tag = TagOn("Gostel", "RET_MEM?0?int");
    EXPECT_EQ(protocol->CreateTag("stale?0?int"), nullptr);
    std::uint8_t value[4] = {};
    EXPECT_FALSE(protocol->ReadTag(tag, value));
    ExpectError(-3, "Protocol not started");
}

TEST_F(LoadedPanelTest, SensorsAndStatusWords) {
    panel.SetSensorNotReady("Temperature/1");
    ITag* temperature = TagOn("Ilvet", "TMP?0?int");
    std::int32_t value = -1;
    EXPECT_FALSE(protocol->ReadTag(temperature, &value));
    // A sensor that is present but not ready gives -6 with a text different from the absent-sensor
    // case.
    ExpectError(-6, "Temperature value temporary  not available");

    std::int32_t words[9] = {0, 0, 0, 0, 0, 0, 0, 0, 42};
    // The ninth status word, 42, is the one read back through A6.
    ASSERT_TRUE(protocol->Control(ControlCode::SetStatus, words));
    ITag* extra = TagOn("Olvar", "A6?0?int");
    ASSERT_TRUE(protocol->ReadTag(extra, &value));
    EXPECT_EQ(value, 42);
    ITag* summary = TagOn("Olvar", "A8?0?int");
    ASSERT_TRUE(protocol->ReadTag(summary, &value));
    // The summary word A8 reads 0 for this block of words.
    EXPECT_EQ(value, 0);
}

TEST_F(LoadedPanelTest, ServicesStartAndStateIsNotWritable) {
    ITag* start = TagOn("Mirtel", "XCE?0?boolean");
    const std::uint8_t off = 0;
    ASSERT_TRUE(protocol->WriteTag(start, &off));
    EXPECT_EQ(panel.Service("cloud").Starts(), 1);

    ITag* state = TagOn("Mirtel", "XCS?0?int");
    std::int32_t value = -1;
    ASSERT_TRUE(protocol->ReadTag(state, &value));
    EXPECT_EQ(value, sim::kServiceRunning);
    EXPECT_FALSE(protocol->WriteBlock(state, &value, 4));
    ExpectError(-1, "device write failed");
    // GetService is logged twice, once for the state read and once for the refused write.
    EXPECT_EQ(panel.Log().CountOf("GetService"), 2u);
}

// WriteBlock gives the same plug-in refusals and error texts as WriteElements.
TEST_F(LoadedPanelTest, PluginSlotsThroughWriteBlock) {
    ITag* input = TagOn("Emvar", "JQ14#1I?0?unsignedByte");
    const std::uint8_t point = 1;
    EXPECT_FALSE(protocol->WriteBlock(input, &point, 1));
    ExpectError(-1, "invalid plugin operation");
    ITag* legacy = TagOn("Olvar", "I3?0?int");
    const std::int32_t value = 1;
    EXPECT_FALSE(protocol->WriteBlock(legacy, &value, 4));
    ExpectError(-6, "Plugin not available");
}

TEST_F(LoadedPanelTest, DebugEntriesAreNotWrittenThroughWriteDB) {
    ITag* tag = TagOn("Olvar", "DB_ST?2?unsignedByte");
    const std::uint8_t value = 7;
    EXPECT_FALSE(protocol->WriteBlock(tag, &value, 1));
    ExpectError(-1, "device write failed");
    EXPECT_TRUE(panel.Log().Calls().empty());
}

// GO_out3 reports success for a write although the panel sees no call.
TEST_F(LoadedPanelTest, OutputsWithoutADeviceOperationAcceptWritesAndChangeNothing) {
    ITag* tag = TagOn("Kaltis", "GO_out3?0?boolean");
    const std::uint8_t on = 1;
    EXPECT_TRUE(protocol->WriteTag(tag, &on));
    EXPECT_TRUE(panel.Log().Calls().empty());
}

TEST_F(LoadedPanelTest, LedArrayItems) {
    ITag* tag = TagOn("Ilvet", "LED1?0?unsignedInt-6");
    const std::uint32_t values[6] = {1, 300, 7, 40, 500, 500};
    ASSERT_TRUE(protocol->WriteTag(tag, values));
    EXPECT_EQ(panel.Log().CallsTo("SetLed").back().numbers,
              (std::vector<std::int64_t>{3, 1, (255 << 16) + (7 << 8) + 40, 500, 500}));

    std::uint32_t red = 0;
    // The red channel reads back as 255, the capped value, not the 300 that was written.
    ASSERT_TRUE(protocol->ReadArrayItem(tag, 1, &red));
    EXPECT_EQ(red, 255u);
    const std::uint32_t green = 99;
    // Writing the green item repacks the colour and keeps red 255 and blue 40: 255 << 16 + 99 << 8
    // + 40.
    ASSERT_TRUE(protocol->WriteArrayItem(tag, 2, &green));
    std::int32_t state = 0, colour = 0, fourth = 0, fifth = 0;
    panel.GetLed(3, &state, &colour, &fourth, &fifth);
    EXPECT_EQ(colour, (255 << 16) + (99 << 8) + 40);
}

// The same K7_PO tag sends 0 as the first number of ReadK7Value on Farnel and 1 on Gurnit.
TEST_F(LoadedPanelTest, K7SelectorFollowsTheModel) {
    std::uint16_t value = 0;
    ITag* farnel = TagOn("Farnel", "K7_PO?1?unsignedShort");
    ASSERT_TRUE(protocol->ReadTag(farnel, &value));
    EXPECT_EQ(panel.Log().CallsTo("ReadK7Value").back().numbers[0], 0);
    ITag* gurnit = TagOn("Gurnit", "K7_PO?1?unsignedShort");
    ASSERT_TRUE(protocol->ReadTag(gurnit, &value));
    EXPECT_EQ(panel.Log().CallsTo("ReadK7Value").back().numbers[0], 1);
    EXPECT_EQ(value, 512);
}

// After Stop, every read is refused with -3 "Protocol not started".
TEST_F(LoadedPanelTest, NotStartedRefusesEveryRead) {
    ASSERT_TRUE(protocol->Stop());
    ITag* tag = TagOn("Olvar", "T2?0?int");
    std::int32_t value = 0;
    EXPECT_FALSE(protocol->ReadTag(tag, &value));
    ExpectError(-3, "Protocol not started");
}

}  // namespace
}  // namespace tavo::testing
