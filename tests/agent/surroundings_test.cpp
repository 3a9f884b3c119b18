// The daemon's look at its surroundings with the real programs: the process
// lookup by image name and ping to 127.0.0.1.

#include <gtest/gtest.h>

#include <unistd.h>

#include "child_process.hpp"
#include "hmi_runtime.hpp"
#include "platform/process_lookup.hpp"
#include "process_helpers.hpp"

namespace certkeep {
namespace {

TEST(ProcessLookup, FindsAProcessByItsImageNameRegardlessOfCase) {
    testing::TempDir dir;
    // A name of this test's own, so that other tests' processes do not count.
    const std::string image = "Ck" + std::to_string(getpid()) + ".exe";
    std::filesystem::create_symlink(SLEEP_PROGRAM, dir / image);
    std::string lower = image;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    EXPECT_FALSE(*platform::isImageRunning(image));
    {
        testing::BackgroundProcess running((dir / image).string(), {"60"});
        EXPECT_TRUE(testing::eventually([&] { return *platform::isImageRunning(lower); }));
    }
    EXPECT_FALSE(*platform::isImageRunning(image));
}

TEST(Ping, AnsweringAddressSucceeds) { EXPECT_EQ(pingip("127.0.0.1"), std::nullopt); }

TEST(Ping, FailureCarriesTheExitStatusAndTheTrimmedOutput) {
    testing::TempDir dir;
    testing::writeScript(dir / "ping", "echo \"  args: $*\"\necho 'no reply  ' >&2\nexit 1\n");
    const std::string path = dir.path().string() + ":" + std::getenv("PATH");
    const testing::ScopedEnv standIn("PATH", path.c_str());
    const MaybeError failure = pingip("127.0.0.1");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message(), "exit status 1: args: -c 1 -W 2 127.0.0.1\nno reply");
}

}  // namespace
}  // namespace certkeep
