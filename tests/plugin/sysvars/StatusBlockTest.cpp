// The library-wide status block: its words set and cleared through any
// Protocol_TAVO object, read as memory types, and never seen half updated.
#include <array>
#include <atomic>
#include <string>
#include <thread>

#include "SysvarsFixture.h"
#include "sysvars/StatusBlock.h"

namespace tavo::testing {
namespace {

// The status block is one per library, read by every protocol object.
class StatusBlockTest : public SysvarsTest {
protected:
    void TearDown() override { protocol.Control(ControlCode::ClearStatus, nullptr); }

    std::int32_t ReadWord(const char* memoryType) {
        auto tag = Tag(std::string(memoryType) + "?0?int");
        std::int32_t value = -1;
        EXPECT_TRUE(reader.ReadElements(tag.get(), 0, &value, 1)) << memoryType;
        return value;
    }
    void SetWords(std::array<std::int32_t, 9> words) {
        ASSERT_TRUE(protocol.Control(ControlCode::SetStatus, words.data()));
    }

    // A second protocol object, started on the same panel, does the reading.
    void SetUp() override {
        StartOn("Fendra");
        DeviceServices* pointer = &panel;
        ASSERT_TRUE(reader.Control(ControlCode::DeviceServices, &pointer));
        ASSERT_TRUE(reader.Start());
    }
    Protocol_TAVO reader;
};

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

TEST_F(StatusBlockTest, SummaryWordsLookAtTheirWordsOnly) {
    const struct {
        std::array<std::int32_t, 9> words;
        std::int32_t a8;
        std::int32_t a9;
    } cases[] = {
        {{1, 1, 0, 0, 1, 0, 0, 1, 1}, 0, 0},  {{0, 0, 5, 0, 0, 0, 0, 0, 0}, 1, 0}, {{0, 0, 0, 5, 0, 0, 0, 0, 0}, 1, 1},
        {{0, 0, 0, 0, 0, 0, -1, 0, 0}, 1, 0}, {{0, 0, 0, 0, 0, 2, 0, 0, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        SetWords(c.words);
        EXPECT_EQ(ReadWord("A8"), c.a8);
        EXPECT_EQ(ReadWord("A9"), c.a9);
    }
}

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
    constexpr int kRounds = 20000;
    std::atomic<int> writersLeft{2};
    auto write = [&](Protocol_TAVO& writer, std::int32_t first) {
        for (int round = 0; round < kRounds; ++round) {
            std::array<std::int32_t, 9> words;
            words.fill(first + 2 * round);
            writer.Control(ControlCode::SetStatus, words.data());
        }
        --writersLeft;
    };
    Protocol_TAVO second;
    std::thread a(write, std::ref(protocol), 1);
    std::thread b(write, std::ref(second), 2);
    int torn = 0;
    do {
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
