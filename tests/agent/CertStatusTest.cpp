// The active-status question for one monitored certificate, against the
// certificate-server stand-in.

#include <gtest/gtest.h>

#include "AgentTest.hpp"
#include "CertStatus.hpp"

namespace certkeep {
namespace {

using nlohmann::json;

class CertStatus : public testing::ServerTest {
protected:
    // setAnswers replaces the whole table, so after this call only the CheckActiveStatus route has
    // an answer, and each call drops the previous reply.
    void answer(const json& reply) { server().setAnswers({{"POST /api/AppCert/CheckActiveStatus", reply}}); }

    // The result, with the log lines it wrote.
    std::pair<bool, std::string> check(const std::string& path) {
        // Only the log lines written during this one call are captured; stop() must come before
        // text() so the capture is complete.
        testing::StderrCapture err;
        const bool valid = checkCertStatus(path, state_);
        err.stop();
        return {valid, err.text()};
    }

    // The first test shows which status kinds this file name selects: the app and server states
    // change, while the sw state stays at kCertOther.
    std::string certFile_ = file("x-customer-system-eval-sw_app_key_cert.pem-app_cert.pem", "the certificate").string();
};

TEST_F(CertStatus, TheServersAnswerSetsTheStateOfEveryKindThePathNames) {
    // The key is upper case here but "certStatus" in the next test, so the key is matched without
    // regard to case; unknown fields such as "extra" are ignored.
    answer({{"body", {{"CERTSTATUS", "valid"}, {"extra", 1}}}});
    const auto [valid, log] = check(certFile_);
    EXPECT_TRUE(valid);
    EXPECT_NE(log.find(" Check certificate  " + certFile_ + "\n"), std::string::npos) << log;
    const AgentFields f = state_.snapshot();
    EXPECT_TRUE(f.QS_server_status_var);
    EXPECT_EQ(f.App_cert_status_var, kCertValid);
    EXPECT_EQ(f.Server_cert_status_var, kCertValid);
    EXPECT_EQ(f.Sw_cert_status_var, kCertOther);
    ASSERT_EQ(server().requests().size(), 1u);
    // The request body is compared as exact text, so key order and spacing count.
    EXPECT_EQ(server().requests()[0]["body"], R"({"certificateToCk":"the certificate"})");
}

TEST_F(CertStatus, AnythingButValidIsNotValid) {
    struct Case {
        std::string status;
        std::int64_t state;
        std::string logLine;
    };
    // The value is compared exactly: only "revoked" gives kCertRevoked, while "Valid" and the
    // empty string give kCertOther; the log shows the value inside braces.
    const Case cases[] = {
        {"revoked", kCertRevoked, "Invalid certificate: {revoked}\n"},
        {"Valid", kCertOther, "Invalid certificate: {Valid}\n"},
        {"", kCertOther, "Invalid certificate: {}\n"},
    };
    for (const auto& c : cases) {
        answer({{"body", {{"certStatus", c.status}}}});
        const auto [valid, log] = check(certFile_);
        EXPECT_FALSE(valid);
        EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
        EXPECT_EQ(state_.snapshot().App_cert_status_var, c.state) << c.status;
    }
}

TEST_F(CertStatus, AnAnswerThatDoesNotDecodeLeavesTheStates) {
    state_.change([](AgentFields& f) { f.App_cert_status_var = kCertRevoked; });
    // A 500 status with a body that is not JSON counts as an answer, so the server is marked
    // reachable, but the earlier certificate state is kept.
    answer({{"status", 500}, {"reason", "Internal Server Error"}, {"body", "oops"}});
    const auto [valid, log] = check(certFile_);
    EXPECT_FALSE(valid);
    EXPECT_NE(log.find("Failed to parse response: HTTP/1.1 500 Internal Server Error\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" oops: "), std::string::npos) << log;
    EXPECT_TRUE(state_.snapshot().QS_server_status_var);  // the server did answer
    EXPECT_EQ(state_.snapshot().App_cert_status_var, kCertRevoked);
}

TEST_F(CertStatus, AFailedCallMarksTheServerUnreachableAndWritesCodeOne) {
    state_.change([](AgentFields& f) { f.QS_server_status_var = true; });
    // Port 1 has no listener, so the POST itself fails instead of getting a bad answer.
    const testing::ScopedEnv closedPort("SERVER_PORT", "1");
    const auto [valid, log] = check(certFile_);
    EXPECT_FALSE(valid);
    EXPECT_NE(
        log.find("Failed to check certificate status: Post \"https://127.0.0.1:1/api/AppCert/CheckActiveStatus\": "),
        std::string::npos)
        << log;
    EXPECT_FALSE(state_.snapshot().QS_server_status_var);
    // A failed call writes the status file with the values 1 and 255 checked here.
    EXPECT_EQ(statusJson()["cert_status"], 1);
    EXPECT_EQ(statusJson()["server_cert_status"], 255);
}

TEST_F(CertStatus, AnUnreadableFileIsNotValidAndChangesNothing) {
    // A missing file stops the check before any request is made, any state changes or the status
    // file is written.
    const auto [valid, log] = check((work_ / "missing-app_cert.pem").string());
    EXPECT_FALSE(valid);
    EXPECT_NE(log.find("Failed to read certificate file: open "), std::string::npos) << log;
    EXPECT_TRUE(server().requests().empty());
    EXPECT_FALSE(state_.snapshot().QS_server_status_var);
    EXPECT_FALSE(std::filesystem::exists(state_.statusFile()));
}

}  // namespace
}  // namespace certkeep
