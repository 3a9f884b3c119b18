// Enrolment as users run it: the built certkeep against the certificate-server
// stand-in, directly and through the real openssl client with a file-key engine.

#include <gtest/gtest.h>

#include "agent_test.hpp"

namespace certkeep {
namespace {

using nlohmann::json;
using testing::ProcessResult;

constexpr const char* kEnroll = "POST /api/AppCert/EnrollCert";

using testing::contains;

class Enrollment : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        env_["OPENSSL_ENGINES"] = ENGINE_DIR;
        csrText_ = pki("device.csr");
        file("a.csr", csrText_);
    }

    ProcessResult enroll(const std::string& cert, const std::string& key, const std::string& engine = "") {
        std::vector<std::string> args{"-enroll", "a.csr", "-idevid", cert, "-idevidKey", key};
        if (!engine.empty()) args.insert(args.end(), {"-engine", engine});
        return runCertkeep(args);
    }

    // The enrol request as the stand-in received it, checked for the device's identity and the body.
    json receivedEnrolment() {
        const auto requests = server().requests();
        EXPECT_EQ(requests.size(), 1u);
        if (requests.empty()) return json();
        EXPECT_EQ(requests[0]["client"], "panel-0001");
        EXPECT_EQ(requests[0]["body"], json({{"csr", csrText_}}).dump());
        return requests[0];
    }

    std::string csrText_;
};

TEST_F(Enrollment, DirectlyWithTheIdevIdAsClientIdentity) {
    server().setAnswers({{kEnroll, {{"status", 201}, {"body", {{"objId", "7"}, {"APPCERT", "the cert"}}}}}});
    const ProcessResult result = enroll(pkiPath("device.pem"), pkiPath("device.key"));
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "the cert\n");
    EXPECT_EQ(result.err, "");
    receivedEnrolment();

    server().clearAnswers();  // the stand-in's own answer: a certificate of its application CA
    server().clearRequests();
    const ProcessResult issued = enroll(pkiPath("device.pem"), pkiPath("device.key"));
    EXPECT_EQ(issued.out.rfind("-----BEGIN CERTIFICATE-----\n", 0), 0u) << issued.err;
}

TEST_F(Enrollment, DirectFailuresAreFatal) {
    struct Case {
        std::string cert;
        std::string key;
        std::string message;
    };
    const std::string device = pkiPath("device.pem");
    const std::string key = pkiPath("device.key");
    const Case cases[] = {
        {"missing.crt", key, "Failed to read IDevId certificate file: open missing.crt: No such file or directory"},
        {device, "missing.key", "Failed to read IDevId key file: open missing.key: No such file or directory"},
        {file("key-first.pem", pki("device.key") + pki("device.pem")), key,
         "Failed to decode PEM block containing the certificate\n"},
        {device, file("pkcs8.key", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"),
         "Failed to decode PEM block containing the ECC private key\n"},
        {file("bad.crt", "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"), key,
         "Failed to parse certificate: x509: "},
        {device, file("bad.key", "-----BEGIN EC PRIVATE KEY-----\nAAAA\n-----END EC PRIVATE KEY-----\n"),
         "Failed to parse private key: "},
        // A key of another certificate, and a certificate the server does not accept.
        {device, pkiPath("app.key"), "Failed to enroll certificate: Post \"https://127.0.0.1:"},
        {pkiPath("app.pem"), pkiPath("app.key"), "Failed to enroll certificate: Post \"https://127.0.0.1:"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = enroll(c.cert, c.key);
        EXPECT_EQ(result.exitStatus, 1) << c.message;
        EXPECT_TRUE(contains(result.err, c.message)) << c.message << "\n" << result.err;
        EXPECT_EQ(result.out, "");
    }
    const ProcessResult noCsr = runCertkeep({"-enroll", "none.csr", "-idevid", device, "-idevidKey", key});
    EXPECT_TRUE(contains(noCsr.err, "Failed to read CSR file: open none.csr: No such file or directory")) << noCsr.err;
    EXPECT_TRUE(server().requests().size() <= 1u);  // only the refused client certificate got through to a request
}

TEST_F(Enrollment, AnAnswerThatDoesNotDecodeIsFatal) {
    server().setAnswers({{kEnroll, {{"status", 500}, {"body", "oops"}}}});
    const ProcessResult result = enroll(pkiPath("device.pem"), pkiPath("device.key"));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(contains(result.err, " Failed to parse response: oops: ")) << result.err;
}

TEST_F(Enrollment, ThroughTheOpensslClientWithAnEngine) {
    server().setAnswers({{kEnroll, {{"body", {{"objId", "7"}, {"appCert", "-----BEGIN CERTIFICATE-----\nAB\n"}}}}}});
    const ProcessResult result = enroll(pkiPath("device.pem"), pkiPath("device.key"), "certkeep-file-key");
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "-----BEGIN CERTIFICATE-----\nAB\n\n");
    const json request = receivedEnrolment();
    EXPECT_EQ(request["headers"]["Host"], "127.0.0.1");
    EXPECT_EQ(request["headers"]["Content-Length"], std::to_string(json({{"csr", csrText_}}).dump().size()));
    EXPECT_EQ(request["headers"]["Connection"], "close");
}

TEST_F(Enrollment, EngineFailuresAreFatal) {
    struct Case {
        std::string what;
        std::map<std::string, std::optional<std::string>> env;
        json answer;
        std::string engine;
        std::string message;
    };
    const Case cases[] = {
        {"unknown engine", {}, json(), "no-such-engine", " Failed to run openssl: exit status 1\n"},
        {"untrusted server", {{"SSL_CERT_FILE", pkiPath("other-ca.pem")}}, json(), "certkeep-file-key",
         " Failed to run openssl: exit status 1\n"},
        {"server name not in its certificate", {{"SERVER_HOST", "localhost"}}, json(), "certkeep-file-key",
         " Failed to run openssl: exit status 1\n"},
        {"an error answer without certificate", {}, {{"status", 400}, {"body", {{"error", "bad csr"}}}},
         "certkeep-file-key", " Failed to parse response: : "},
        {"a JSON answer over several lines", {}, {{"body", "{\n\"appCert\": \"-----BEGIN CERTIFICATE-----\"\n}"}},
         "certkeep-file-key", " Failed to parse response: \"appCert\": \"-----BEGIN CERTIFICATE-----\"\n: "},
        {"no openssl program", {{"PATH", work_.path().string()}}, json(), "certkeep-file-key",
         " Failed to start openssl: exec: \"openssl\": executable file not found in $PATH\n"},
    };
    for (const auto& c : cases) {
        server().setAnswers(c.answer.is_null() ? json::object() : json({{kEnroll, c.answer}}));
        const auto savedEnv = env_;
        for (const auto& [name, value] : c.env) env_[name] = value;
        const ProcessResult result = enroll(pkiPath("device.pem"), pkiPath("device.key"), c.engine);
        env_ = savedEnv;
        EXPECT_EQ(result.exitStatus, 1) << c.what;
        EXPECT_TRUE(contains(result.err, c.message)) << c.what << "\n" << result.err;
        EXPECT_EQ(result.out, "") << c.what;
    }
}

}  // namespace
}  // namespace certkeep
