// Several protocol objects of the loaded library, each driven by its own
// thread one call at a time, as the host contract allows: every object keeps
// its own tags, values and error state, while the catalogue, the module's
// services and the library-wide status block are shared.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "LoadedTavoFixture.h"
#include "boundary/ControlCode.h"

namespace tavo::testing {
namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 150;

// Failures are counted per thread and checked on the test's thread.
struct ThreadReport {
    int failures = 0;
    std::string first;

    void Expect(bool condition, const std::string& what) {
        if (condition) return;
        if (failures++ == 0) first = what;
    }
};

// The fixture's protocol is the first object; the others are made beside it.
class ConcurrentProtocols : public LoadedTavoTest {
protected:
    ConcurrentProtocols() : LoadedTavoTest(TAVO_LIBRARY_PATH, ModuleHost::AllServices) {}

    void SetUp() override {
        LoadedTavoTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        objects[0] = protocol;
        for (std::size_t i = 1; i < objects.size(); ++i) {
            objects[i] = MakeProtocol();
            ASSERT_NE(objects[i], nullptr);
        }
    }
    void TearDown() override {
        for (std::size_t i = 1; i < objects.size(); ++i) {
            if (objects[i] != nullptr) protocols->DestroyProtocol(objects[i]);
        }
        LoadedTavoTest::TearDown();
    }

    std::array<IProtocol*, kThreads> objects{};
    std::array<sim::SimulatedPanel, kThreads> panels;
};

// One thread's life with its protocol: given its panel, configured, started,
// values written and read back through tags and through the console, a
// refused tag whose error text must be this object's, the status block set
// and read, and stopped again.
void DriveProtocol(IProtocol& protocol, DeviceServices& panel, std::int32_t id, ThreadReport& report) {
    std::string error;
    report.Expect(harness::StartProtocol(protocol, panel, "Gostel", error), error);
    ITag* value = protocol.CreateTag(("RET_MEM?" + std::to_string(4 * id) + "?int").c_str());
    report.Expect(value != nullptr, "CreateTag");
    if (value == nullptr) return;

    const std::string missing = "NOPE" + std::to_string(id) + "?0?int";
    std::array<char, 256> answer{};
    for (std::int32_t round = 0; round < kRounds; ++round) {
        const std::int32_t written = id * 1000000 + round;
        std::int32_t read = -1;
        report.Expect(protocol.WriteTag(value, &written) && protocol.ReadTag(value, &read) && read == written,
                      "value read back");

        std::array<std::int32_t, 9> words{};
        words.fill(written);
        report.Expect(protocol.Control(ControlCode::SetStatus, words.data()), "status words");

        protocol.ConsoleCommand(("write RET_MEM?" + std::to_string(4 * id) + "?int 01020304").c_str(), answer.data(),
                                static_cast<std::int32_t>(answer.size()));
        report.Expect(std::string(answer.data()) == "written ok\n", "console write");
        report.Expect(protocol.ReadTag(value, &read) && read == 0x04030201, "console write read back");

        report.Expect(protocol.CreateTag(missing.c_str()) == nullptr, "refused tag");
        const std::string error = protocol.GetLastErrorText();
        report.Expect(error.find(missing) != std::string::npos, "own error text: " + error);
    }
    report.Expect(protocol.Stop(), "Stop");
}

TEST_F(ConcurrentProtocols, EachObjectOnItsOwnThreadKeepsItsOwnState) {
    std::array<ThreadReport, kThreads> reports;
    std::vector<std::thread> threads;
    for (std::int32_t id = 0; id < kThreads; ++id) {
        threads.emplace_back(DriveProtocol, std::ref(*objects[id]), std::ref(panels[id]), id, std::ref(reports[id]));
    }
    for (std::thread& thread : threads) thread.join();
    for (std::int32_t id = 0; id < kThreads; ++id) {
        EXPECT_EQ(reports[id].failures, 0) << "thread " << id << ", first: " << reports[id].first;
    }
    objects[0]->Control(ControlCode::ClearStatus, nullptr);
}

}  // namespace
}  // namespace tavo::testing
