// Reads and writes of values of any size allocate nothing on the heap:
// the TAVO plug-in loaded with the dynamic loader, started on the simulated
// panel, counted by the program's replaced operator new (on Windows, where
// the library has its own, by the library's test variant that counts).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "LoadedTavoFixture.h"

namespace tavo::testing {
namespace {

using harness::AllocationWindow;

class AllocationTest : public LoadedTavoTest {
protected:
    // The call log stays off: it would allocate for every panel call.
    AllocationTest() : LoadedTavoTest(TAVO_COUNTED_LIBRARY_PATH) {}

    void SetUp() override {
        LoadedTavoTest::SetUp();
        if (!HasFatalFailure()) {
            StartOn("Gostel");
        }
    }
    void TearDown() override {
        if (protocol != nullptr) {
            protocol->Stop();
        }
        LoadedTavoTest::TearDown();
    }
};

// Without this, a broken counter would let every zero below pass.
TEST_F(AllocationTest, WindowCountsAllocationsInsideTheLoadedLibrary) {
    ASSERT_TRUE(protocol->Configure("CfgVer=1 model=Gostel"));
    long counted = 0;
    ITag* tag = nullptr;
    {
        AllocationWindow window;
        tag = protocol->CreateTag("RET_MEM?0?int");
        counted = window.Count();
    }
    ASSERT_NE(tag, nullptr);
    EXPECT_GT(counted, 0);
    protocol->DeleteTag(tag);

    AllocationWindow closedAgain;
    EXPECT_EQ(closedAgain.Count(), 0) << "a new window starts from zero";
}

TEST_F(AllocationTest, ReadsAndWritesOfAnySizeAllocateNothing) {
    struct Case {
        const char* model;
        const char* specification;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"Gostel", "RET_MEM?0?int", 4},
        {"Gostel", "RET_MEM?10.3?boolean", 1},  // the write pre-reads the byte
        {"Olvar", "T1?0?int", 4},               // the write pre-reads the 8-byte item
        {"Gostel", "RET_MEM?0?string-64", 64},
        {"Gostel", "RET_MEM?100?binary-64", 64},
        // The largest values: the protocol's scratch space was sized when
        // the tag was made.
        {"Gostel", "RET_MEM?0?string-16384", 16384},
        {"Harnok", "NFC?0?string-16384", 16384},  // four requests
        {"Gostel", "RET_MEM?0?boolean-131072", 131072},
        {"Gostel", "RET_MEM?16?short-4000(swap2)", 8000},  // converted through the tag's own space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specification);
        ITag* tag = TagOn(c.model, c.specification);
        ASSERT_NE(tag, nullptr);
        std::vector<std::uint8_t> written(c.bytes, 1);
        std::vector<std::uint8_t> read(c.bytes, 0);
        // The first request builds library-wide tables once; it is not per operation.
        ASSERT_TRUE(protocol->WriteTag(tag, written.data())) << protocol->GetLastErrorText();
        ASSERT_TRUE(protocol->ReadTag(tag, read.data())) << protocol->GetLastErrorText();

        bool done = true;
        long counted = 0;
        {
            AllocationWindow window;
            for (int round = 0; round < 3; ++round) {
                TimeStampMs time = 0;
                done = protocol->WriteTag(tag, written.data()) && done;
                done = protocol->ReadTag(tag, read.data()) && done;
                done = protocol->ReadTagStamped(tag, read.data(), &time) && done;
            }
            counted = window.Count();
        }
        EXPECT_TRUE(done) << protocol->GetLastErrorText();
        EXPECT_EQ(read, written);
        EXPECT_EQ(counted, 0);
    }
}

}  // namespace
}  // namespace tavo::testing
