// The controller ping with the system's ping program against 127.0.0.1 and
// with a stand-in that fails.

#include <gtest/gtest.h>

#include <cstdlib>

#include "agent_test.hpp"
#include "controller_ping.hpp"

namespace certkeep {
namespace {

using Ping = testing::AgentTest;

TEST_F(Ping, AnsweringAddressSucceeds) { EXPECT_EQ(pingip("127.0.0.1"), std::nullopt); }

TEST_F(Ping, FailureCarriesTheExitStatusAndTheTrimmedOutput) {
    testing::writeScript(work_ / "ping", "echo \"  args: $*\"\necho 'no reply  ' >&2\nexit 1\n");
    const std::string path = work_.path().string() + ":" + std::getenv("PATH");
    const testing::ScopedEnv standIn("PATH", path.c_str());
    const MaybeError failure = pingip("127.0.0.1");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message(), "exit status 1: args: -c 1 -W 2 127.0.0.1\nno reply");
}

}  // namespace
}  // namespace certkeep
