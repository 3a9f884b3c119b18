// The verified-device lookup runs inside the agent (the daemon uses it), so it
// is tested in process: its output line and the agent state it leaves.

#include <gtest/gtest.h>

#include "AgentState.hpp"
#include "AgentTest.hpp"
#include "CallLimits.hpp"
#include "IdentityCommands.hpp"
#include "ProcessHelpers.hpp"

namespace certkeep {
namespace {

using nlohmann::json;

class VerifyDevice : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        agentState().change([](AgentFields& f) { f.Device_verified = "stale"; });
    }

    void answerDeviceList(const json& answer) { server().setAnswers({{"GET /api/AuthDevice", answer}}); }

    std::string runCapturingOutput() {
        ::testing::internal::CaptureStdout();
        handleVerifyDevice();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(VerifyDevice, TheFirstVerifiedEntryNamesTheDevice) {
    answerDeviceList({{"body", json::array({{{"deviceName", "a"}, {"deviceHasBeenVerified", false}},
                                            {{"deviceName", "b"}, {"deviceHasBeenVerified", true}},
                                            {{"DEVICENAME", "c"}, {"devicehasbeenverified", true}}})}});
    EXPECT_EQ(runCapturingOutput(), "Found verified device: b\n");
    EXPECT_EQ(agentState().snapshot().Device_verified, "b");
}

TEST_F(VerifyDevice, NoVerifiedEntryClearsTheName) {
    for (const json& body : {json::array(), json::array({{{"deviceName", "a"}}})}) {
        answerDeviceList({{"body", body}});
        EXPECT_EQ(runCapturingOutput(), "");
        EXPECT_EQ(agentState().snapshot().Device_verified, "");
    }
}

TEST_F(VerifyDevice, FailuresAreFatal) {
    answerDeviceList({{"body", "not json"}});
    EXPECT_EXIT(handleVerifyDevice(), ::testing::ExitedWithCode(1), "Failed to parse JSON: json: ");

    answerDeviceList({{"body", "[]"}, {"content_length", 10}});
    EXPECT_EXIT(handleVerifyDevice(), ::testing::ExitedWithCode(1), "Failed to read response: Get ");

    testing::setEnv("SERVER_PORT", "1");
    EXPECT_EXIT(handleVerifyDevice(), ::testing::ExitedWithCode(1),
                "Failed to authenticate device: Get \"https://127.0.0.1:1/api/AuthDevice\": ");
}

// The device list has no limit of its own: the general ones end it (here
// the whole-exchange limit, shortened to 10 s through its test-only variable).
TEST_F(VerifyDevice, AServerThatNeverAnswersIsGivenUpByTheGeneralLimits) {
    const testing::SilentServer silent;
    testing::setEnv("SERVER_PORT", std::to_string(silent.port()));
    const testing::ScopedEnv exchangeLimit(kTestExchangeLimitVariable, "10000");
    EXPECT_EXIT(handleVerifyDevice(), ::testing::ExitedWithCode(1),
                // Only what both of GoogleTest's regular expression flavours know (Windows: the simple one).
                "Failed to authenticate device: Get \"https://127.0.0.1:.+/api/AuthDevice\": .*timed out after "
                "1.... milliseconds");
}

}  // namespace
}  // namespace certkeep
