// No exception crosses the boundary when memory runs out: the loaded
// plug-in, driven as a host drives it, with allocations refused after 0, 1,
// 2, ... successes until each operation gets through. Every refused
// operation returns its failure result and leaves error code 0; the
// protocol stays usable.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FailingAllocator.h"
#include "LoadedTavoFixture.h"

namespace tavo::testing {
namespace {

constexpr long kMostAllocations = 2000;

class AllocationFailureTest : public LoadedTavoTest {
protected:
    void SetUp() override {
        LoadedTavoTest::SetUp();
        if (!HasFatalFailure()) {
            StartOn("Gostel");
        }
    }

    // Runs `attempt` with memory running out after ever more allocations
    // until no allocation is refused; it then must succeed. A refused
    // attempt that reports failure must leave code 0 (unless the operation
    // has no error state to leave it in). `attempt` itself must not
    // allocate outside the plug-in.
    void UntilItGetsThrough(const std::function<bool()>& attempt, bool reportsInErrorState = true) {
        for (long successes = 0; successes < kMostAllocations; ++successes) {
            bool succeeded = false;
            bool refused = false;
            {
                OutOfMemoryAfter limit(successes);
                succeeded = attempt();
                refused = limit.Refused();
            }
            if (!refused) {
                EXPECT_TRUE(succeeded) << protocol->GetLastErrorText();
                return;
            }
            if (!succeeded && reportsInErrorState) {
                EXPECT_EQ(protocol->GetLastErrorCode(), 0)
                    << "after " << successes << " allocations: " << protocol->GetLastErrorText();
            }
        }
        ADD_FAILURE() << "never got through";
    }
};

TEST_F(AllocationFailureTest, MakingAndConfiguringProtocols) {
    // The factory has no error state: a protocol that cannot be made is null.
    UntilItGetsThrough(
        [&] {
            IProtocol* made = protocols->CreateProtocol("TAVO");
            if (made != nullptr) {
                protocols->DestroyProtocol(made);
            }
            return made != nullptr;
        },
        false);
    UntilItGetsThrough([&] { return protocol->Configure("CfgVer=1 model=Olvar Node2::model=Gostel"); });
    ASSERT_TRUE(protocol->Configure("CfgVer=1 model=Gostel"));
    UntilItGetsThrough([&] {
        protocol->SetInstanceName("a name longer than any short text is kept");
        return std::strcmp(protocol->GetInstanceName(), "a name longer than any short text is kept") == 0 ||
               protocol->GetLastErrorCode() == 0;
    });
    char info[512];
    UntilItGetsThrough([&] { return protocol->GetInfoText(info, sizeof info) > 0; });
}

TEST_F(AllocationFailureTest, CreatingCloningAndDeletingTags) {
    for (const char* specification : {"RET_MEM?0?int", "RET_MEM?16?short-200(swap2,neg)"}) {
        SCOPED_TRACE(specification);
        UntilItGetsThrough([&] {
            ITag* tag = protocol->CreateTag(specification);
            protocol->DeleteTag(tag);
            return tag != nullptr;
        });
        ITag* tag = protocol->CreateTag(specification);
        ASSERT_NE(tag, nullptr);
        // A tag has no error state: a copy that cannot be made is null.
        UntilItGetsThrough(
            [&] {
                ITag* copy = tag->Clone();
                if (copy != nullptr) {
                    copy->Destroy(kDestroyFree);
                }
                return copy != nullptr;
            },
            false);
        protocol->DeleteTag(tag);
    }
}

TEST_F(AllocationFailureTest, ReadingAndWritingValuesOfEverySize) {
    for (const char* specification : {"RET_MEM?0?int", "RET_MEM?10.6?boolean-4", "RET_MEM?0?string-16384",
                                      "RET_MEM?16?short-200(swap2,neg)", "RET_MEM?0?boolean-131072"}) {
        SCOPED_TRACE(specification);
        ITag* tag = protocol->CreateTag(specification);
        ASSERT_NE(tag, nullptr) << protocol->GetLastErrorText();
        std::vector<std::uint8_t> written(static_cast<std::size_t>(tag->Size()), 1);
        std::vector<std::uint8_t> read(written.size(), 0);
        UntilItGetsThrough([&] { return protocol->WriteTag(tag, written.data()); });
        UntilItGetsThrough([&] { return protocol->ReadTag(tag, read.data()) && read == written; });
        protocol->DeleteTag(tag);
    }
}

TEST_F(AllocationFailureTest, ConsoleCommandsAnswerTheFailure) {
    for (const char* line : {"help", "info", "read RET_MEM?0?string-16", "write RET_MEM?0?short 0102", "deletetags"}) {
        SCOPED_TRACE(line);
        char output[1024];
        UntilItGetsThrough([&] {
            output[0] = '\0';
            const bool understood = protocol->ConsoleCommand(line, output, sizeof output);
            return understood && std::strcmp(output, "memory allocation failed") != 0;
        });
    }
}

}  // namespace
}  // namespace tavo::testing
