// The lookup of the HMI runtime by its image name, against real processes.

#include <gtest/gtest.h>

#include <unistd.h>

#include "AgentTest.hpp"
#include "platform/Machine.hpp"

namespace certkeep {
namespace {

using ProcessLookup = testing::AgentTest;

TEST_F(ProcessLookup, FindsAProcessByItsImageNameRegardlessOfCase) {
    // A name of this test's own, so that other tests' processes do not count.
    const std::string image = "Ck" + std::to_string(getpid()) + ".exe";
    std::filesystem::create_symlink(SLEEP_PROGRAM, work_ / image);
    std::string lower = image;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    EXPECT_FALSE(*platform::isImageRunning(image));
    {
        testing::BackgroundProcess running((work_ / image).string(), {"60"});
        EXPECT_TRUE(testing::eventually([&] { return *platform::isImageRunning(lower); }));
    }
    EXPECT_FALSE(*platform::isImageRunning(image));
    // The process found last is gone: a new one of the name is found all the same.
    testing::BackgroundProcess again((work_ / image).string(), {"60"});
    EXPECT_TRUE(testing::eventually([&] { return *platform::isImageRunning(image); }));
}

}  // namespace
}  // namespace certkeep
