// Handing over the device services, starting and stopping, Control codes and
// the library-wide status block of Protocol_TAVO.
#include <array>
#include <atomic>
#include <cstring>
#include <thread>

#include "sysvars/StatusBlock.h"
#include "sysvars_fixture.h"

namespace tavo::testing {
namespace {

using LifecycleTest = SysvarsTest;

// The device services must be held before Start succeeds. A repeated Start returns true but
// activates the panel only once.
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

// Stop calls Deactivate only on a started protocol, and stopping leaves the protocol free to start
// again.
TEST_F(LifecycleTest, StopDeactivatesOnlyWhenStarted) {
    EXPECT_TRUE(protocol.Stop()) << "not started";
    ASSERT_TRUE(HandOver(panel));
    EXPECT_TRUE(protocol.Stop());
    EXPECT_EQ(panel.Log().CountOf("Deactivate"), 0u);

    ASSERT_TRUE(protocol.Start());
    EXPECT_TRUE(protocol.Stop());
    EXPECT_FALSE(protocol.IsStarted());
    EXPECT_FALSE(panel.IsActive());
    EXPECT_TRUE(protocol.Start()) << "may start again";
}

// A refusal from the panel leaves the started state as it was and records no error.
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

// Reads and writes fail with -3 whenever the protocol is not started. SetError resets the error
// first, so the later check comes from the write.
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
    protocol.SetError(1, "");
    EXPECT_FALSE(protocol.WriteElements(tag.get(), 0, &value, 1));
    ExpectError(-3, "Protocol not started");
    EXPECT_EQ(panel.Log().CountOf("WriteT2"), 0u);
}

// Swapping device services while started redirects later reads to the new panel without activating
// it.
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

// Query answers through word 1 of the block; only ClearStatus and SetStatus are announced.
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
    // Unknown codes return false without touching the block.
    for (std::int32_t unnamed : {1, 2, 3, 7, -1}) {
        EXPECT_FALSE(protocol.Control(static_cast<ControlCode>(unnamed), block)) << unnamed;
    }
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[1], 2);

    // A block that is not there cannot be read or answered.
    for (ControlCode code : {ControlCode::Query, ControlCode::SetStatus, ControlCode::DeviceServices}) {
        // A null block is refused for these three codes, so no device services are held
        // afterwards.
        EXPECT_FALSE(protocol.Control(code, nullptr)) << word(code);
    }
    EXPECT_EQ(protocol.GetDeviceServices(), nullptr);
}

// The pointer value is read from the first bytes of the block.
TEST_F(LifecycleTest, DeviceServicesPointerIsHeldAtTheStartOfTheBlock) {
    std::array<std::int32_t, 4> block{};
    DeviceServices* device = &panel;
    std::memcpy(block.data(), &device, sizeof device);
    ASSERT_TRUE(protocol.Control(ControlCode::DeviceServices, block.data()));
    EXPECT_EQ(protocol.GetDeviceServices(), &panel);
}

// The status block is one per library, read by every protocol object.
class StatusBlockTest : public SysvarsTest {
protected:
    // The block is shared by the whole library, so it is cleared after each test. Otherwise its
    // words would reach later tests. ClearStatus accepts a null block.
    void TearDown() override { protocol.Control(ControlCode::ClearStatus, nullptr); }

    // The tag is made by the configured protocol and read through reader. The value starts at -1
    // so that a read that writes nothing does not look like a cleared word.
    std::int32_t ReadWord(const char* memoryType) {
        auto tag = Tag(std::string(memoryType) + "?0?int");
        std::int32_t value = -1;
        EXPECT_TRUE(reader.ReadElements(tag.get(), 0, &value, 1)) << memoryType;
        return value;
    }
    // The array is taken by value, so data() points at this call's own nine words.
    void SetWords(std::array<std::int32_t, 9> words) {
        ASSERT_TRUE(protocol.Control(ControlCode::SetStatus, words.data()));
    }

    // A second protocol object, started on the same panel, does the reading.
    void SetUp() override {
        // Only the main object is configured, with Fendra. reader gets the same panel and is
        // started but never configured, and it reads tags made by the main object.
        StartOn("Fendra");
        DeviceServices* pointer = &panel;
        ASSERT_TRUE(reader.Control(ControlCode::DeviceServices, &pointer));
        ASSERT_TRUE(reader.Start());
    }
    Protocol_TAVO reader;
};

// Words are set through the main object and read through reader. A cleared status then reads 0
// through reader as well.
TEST_F(StatusBlockTest, WordsAreSetAndClearedByAnyProtocolObject) {
    SetWords({10, 11, 12, 13, 14, 15, 16, 17, 18});
    const struct {
        const char* memoryType;
        std::int32_t value;
    } cases[] = {{"A1", 12}, {"A2", 13}, {"A3", 14}, {"A4", 15}, {"A5", 16}, {"A6", 18}, {"A8", 1}, {"A9", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReadWord(c.memoryType), c.value) << c.memoryType;
    }
    ASSERT_TRUE(protocol.Control(ControlCode::ClearStatus, nullptr));
    for (const auto& c : cases) {
        EXPECT_EQ(ReadWord(c.memoryType), 0) << c.memoryType;
    }
}

// By these cases, A8 is 1 when word 2, 3 or 6 is nonzero, and A9 is 1 when word 3 or 5 is nonzero.
// A negative word counts as nonzero. Words 0, 1, 4, 7 and 8 affect neither.
TEST_F(StatusBlockTest, SummaryWordsLookAtTheirWordsOnly) {
    const struct {
        std::array<std::int32_t, 9> words;
        std::int32_t a8;
        std::int32_t a9;
    } cases[] = {
        {{1, 1, 0, 0, 1, 0, 0, 1, 1}, 0, 0},
        {{0, 0, 5, 0, 0, 0, 0, 0, 0}, 1, 0},
        {{0, 0, 0, 5, 0, 0, 0, 0, 0}, 1, 1},
        {{0, 0, 0, 0, 0, 0, -1, 0, 0}, 1, 0},
        {{0, 0, 0, 0, 0, 2, 0, 0, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        SetWords(c.words);
        EXPECT_EQ(ReadWord("A8"), c.a8);
        EXPECT_EQ(ReadWord("A9"), c.a9);
    }
}

// Reading one short from AC sets only the first byte to 0; the second byte keeps 0xCD.
TEST_F(StatusBlockTest, AcClearsOnlyItsFirstByte) {
    auto tag = Tag("AC?0?short");
    std::uint8_t buffer[2] = {0xAB, 0xCD};
    EXPECT_TRUE(reader.ReadElements(tag.get(), 0, buffer, 1));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 0xCD);
}

// Writers on two threads store blocks whose nine words are all equal; a
// reader on a third thread must never see words of two different blocks.
TEST_F(StatusBlockTest, ReadsNeverSeeAHalfUpdatedBlock) {
    // Writer a stores 1, 3, 5 and so on, and writer b stores 2, 4, 6 and so on. No two blocks from
    // the two writers can be equal, and every word within a block is equal.
    constexpr int kRounds = 20000;
    std::atomic<int> writersLeft{2};
    auto write = [&](Protocol_TAVO& writer, std::int32_t first) {
        for (int round = 0; round < kRounds; ++round) {
            std::array<std::int32_t, 9> words;
            words.fill(first + 2 * round);
            writer.Control(ControlCode::SetStatus, words.data());
        }
        // Decremented only after the last round, so the reader keeps sampling for as long as
        // either writer may still store.
        --writersLeft;
    };
    // Never configured or started, yet its SetStatus writes the same library-wide block as the
    // main object.
    Protocol_TAVO second;
    std::thread a(write, std::ref(protocol), 1);
    std::thread b(write, std::ref(second), 2);
    int torn = 0;
    do {
        // Reads the library block directly as one snapshot, and counts each word that differs from
        // word 0.
        const StatusWords words = LibraryStatusBlock().Load();
        for (std::int32_t word : words) {
            torn += word != words[0] ? 1 : 0;
        }
    } while (writersLeft.load() > 0);
    a.join();
    b.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace tavo::testing
