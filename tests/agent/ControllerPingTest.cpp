// The controller ping with the system's ping program against 127.0.0.1 and
// with a stand-in that fails.

#include <gtest/gtest.h>

#include <cstdlib>

#include "AgentTest.hpp"
#include "ControllerPing.hpp"

namespace certkeep {
namespace {

using Ping = testing::AgentTest;

// Success is reported as an empty optional, so this needs the system ping to get a reply from the
// loopback address.
TEST_F(Ping, AnsweringAddressSucceeds) { EXPECT_EQ(pingip("127.0.0.1"), std::nullopt); }

TEST_F(Ping, FailureCarriesTheExitStatusAndTheTrimmedOutput) {
    testing::writeScript(work_ / "ping", "echo \"  args: $*\"\necho 'no reply  ' >&2\nexit 1\n");
    // Putting the work folder first makes the script named ping shadow the system one.
    const std::string path = work_.path().string() + ":" + std::getenv("PATH");
    const testing::ScopedEnv standIn("PATH", path.c_str());
    const MaybeError failure = pingip("127.0.0.1");
    ASSERT_TRUE(failure.has_value());
    // The echoed arguments show that pingip sends one probe with a two-second wait before the
    // address.
    EXPECT_EQ(failure->message(), "exit status 1: args: -c 1 -W 2 127.0.0.1\nno reply");
}

TEST_F(Ping, AnAddressPingWouldMisreadIsNeverHandedToIt) {
    // A stand-in that records each call and answers like a ping that got a reply.
    testing::writeScript(work_ / "ping", "echo \"$*\" >> \"$(dirname \"$0\")/calls\"\nexit 0\n");
    const std::string path = work_.path().string() + ":" + std::getenv("PATH");
    const testing::ScopedEnv standIn("PATH", path.c_str());
    struct Case {
        std::string address;
        std::string why;
    };
    const Case refused[] = {
        {"-V", "it starts with a dash or slash, which ping takes as an option"},
        {"/?", "it starts with a dash or slash, which ping takes as an option"},
        {"127.0.0.1 -c 9", "it holds a blank"},
        {"127.0.0.1\t-c9", "it holds a control character"},
        {"panel\ngateway", "it holds a control character"},
        {"gw\x7f", "it holds a control character"},
    };
    for (const auto& c : refused) {
        const MaybeError failure = pingip(c.address);
        ASSERT_TRUE(failure.has_value()) << c.address;
        // Only the reason after the fixed phrase is compared, since the text before it names the
        // address.
        EXPECT_TRUE(failure->message().ends_with(" is not a plain address or host name: " + c.why))
            << failure->message();
    }
    // No calls file means every refused address was stopped before ping ran.
    EXPECT_FALSE(std::filesystem::exists(work_ / "calls"));
    // Host names and addresses of every form still reach ping.
    for (const char* address : {"gateway-1.local", "10.0.0.7", "fe80::1%eth0"})
        EXPECT_EQ(pingip(address), std::nullopt);
    // The script appends one line per call, so the file lists the calls in order; a scoped IPv6
    // address passes too.
    EXPECT_EQ(testing::readFile(work_ / "calls"),
              "-c 1 -W 2 gateway-1.local\n-c 1 -W 2 10.0.0.7\n-c 1 -W 2 fe80::1%eth0\n");
}

}  // namespace
}  // namespace certkeep
