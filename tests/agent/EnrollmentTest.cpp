// Enrolment as users run it: the built certkeep against the certificate-server
// stand-in, directly and through the real openssl client with a file-key engine.

#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <sstream>

#include "AgentTest.hpp"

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

TEST_F(Enrollment, AnAnswerWithoutACertificateIsFatal) {
    struct Case {
        json answer;
        std::string message;
    };
    const Case cases[] = {
        {{{"status", 500}, {"body", "oops"}}, " Failed to parse response: oops: "},
        {{{"status", 400}, {"body", {{"error", "bad csr"}}}},
         " Failed to enroll certificate: answer with status 400 Bad Request holds no certificate\n"},
        {{{"body", {{"objId", "7"}, {"appCert", ""}}}},
         " Failed to enroll certificate: answer with status 200 OK holds no certificate\n"},
    };
    for (const auto& c : cases) {
        server().setAnswers({{kEnroll, c.answer}});
        const ProcessResult result = enroll(pkiPath("device.pem"), pkiPath("device.key"));
        EXPECT_EQ(result.exitStatus, 1) << c.answer;
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        EXPECT_EQ(result.out, "");
    }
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
        {"untrusted server",
         {{"SSL_CERT_FILE", pkiPath("other-ca.pem")}},
         json(),
         "certkeep-file-key",
         " Failed to run openssl: exit status 1\n"},
        {"server name not in its certificate",
         {{"SERVER_HOST", "localhost"}},
         json(),
         "certkeep-file-key",
         " Failed to run openssl: exit status 1\n"},
        {"an error answer without certificate",
         {},
         {{"status", 400}, {"body", {{"error", "bad csr"}}}},
         "certkeep-file-key",
         " Failed to parse response: : "},
        {"a JSON answer over several lines",
         {},
         {{"body", "{\n\"appCert\": \"-----BEGIN CERTIFICATE-----\"\n}"}},
         "certkeep-file-key",
         " Failed to parse response: \"appCert\": \"-----BEGIN CERTIFICATE-----\"\n: "},
        {"no openssl program",
         {{"PATH", work_.path().string()}},
         json(),
         "certkeep-file-key",
         " Failed to start openssl: exec: \"openssl\": executable file not found in $PATH\n"},
        {"bad chunk framing",
         {},
         {{"raw_chunks", "zz\r\n{}\r\n0\r\n\r\n"}},
         "certkeep-file-key",
         " Failed to parse response: zz\r\n{}\r\n0\r\n\r\n: malformed chunked encoding: chunk size line \"zz\"\n"},
        {"a chunked body that ends early",
         {},
         {{"raw_chunks", "40\r\n{\"appCert\": \"-----BEGIN CERTIFICATE-----"}},
         "certkeep-file-key",
         ": malformed chunked encoding: the body ends before its last chunk\n"},
        // The silence limit shortened through its test-only variable; the shipped 60 s is a unit test's.
        {"a server that never answers",
         {{"CERTKEEP_TEST_SILENCE_LIMIT_MS", "1500"}},
         {{"delay", 30}},
         "certkeep-file-key",
         " Failed to run openssl: no output for 1500 ms, ended\n"},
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

TEST_F(Enrollment, BothVariantsGiveTheClientCertificateWhenAskedAfterTheHandshake) {
    // As a server that protects only the enrol path asks: after a TLS 1.3 handshake.
    server().setAnswers({{"client_certificate_after_handshake", true}});
    for (const std::string engine : {"", "certkeep-file-key"}) {
        server().clearRequests();
        const ProcessResult result = enroll(pkiPath("device.pem"), pkiPath("device.key"), engine);
        EXPECT_EQ(result.exitStatus, 0) << engine << "\n" << result.err;
        EXPECT_EQ(result.out.rfind("-----BEGIN CERTIFICATE-----\n", 0), 0u) << engine << "\n" << result.err;
        receivedEnrolment();
    }
}

TEST_F(Enrollment, BothVariantsReachAServerByItsIpv6Address) {
    if (server().ipv6Port() == 0) GTEST_SKIP() << "skipped: this machine has no IPv6 loopback (::1)";
    env_["SERVER_HOST"] = "[::1]";
    env_["SERVER_PORT"] = std::to_string(server().ipv6Port());
    for (const std::string engine : {"", "certkeep-file-key"}) {
        server().clearRequests();
        const ProcessResult result = enroll(pkiPath("device.pem"), pkiPath("device.key"), engine);
        EXPECT_EQ(result.exitStatus, 0) << engine << "\n" << result.err;
        const json request = receivedEnrolment();
        EXPECT_EQ(request["server_name"], nullptr) << engine;  // an address is never sent as a name
    }
}

TEST_F(Enrollment, BothVariantsDecodeCompressedAnswersWithinTheCap) {
    const json issued = {{"objId", "7"}, {"appCert", "-----BEGIN CERTIFICATE-----\nAB\n"}};
    struct Case {
        const char* what;
        json answer;
        std::string message;  // empty: enrolled
    };
    const Case cases[] = {
        {"gzip", {{"content_encoding", "gzip"}}, ""},
        {"deflate", {{"content_encoding", "deflate"}}, ""},
        {"gzip in chunks", {{"content_encoding", "gzip"}, {"chunk_size", 5}}, ""},
        {"a compression bomb", {{"content_encoding", "gzip"}, {"pad_to", 16 << 20}}, "larger than 4194304 bytes"},
        {"an unknown coding",
         {{"content_encoding", "x-squeeze"}},
         "answer in the content coding \"x-squeeze\", which this client cannot decode"},
    };
    for (const std::string engine : {"", "certkeep-file-key"}) {
        for (const auto& c : cases) {
            json reply = c.answer;
            reply["body"] = issued;
            server().setAnswers({{kEnroll, reply}});
            server().clearRequests();
            const ProcessResult result = enroll(pkiPath("device.pem"), pkiPath("device.key"), engine);
            const std::string what = std::string(c.what) + (engine.empty() ? ", direct" : ", engine");
            if (c.message.empty()) {
                EXPECT_EQ(result.exitStatus, 0) << what << "\n" << result.err;
                EXPECT_EQ(result.out, "-----BEGIN CERTIFICATE-----\nAB\n\n") << what;
            } else {
                EXPECT_EQ(result.exitStatus, 1) << what;
                EXPECT_TRUE(contains(result.err, c.message)) << what << "\n" << result.err;
                EXPECT_EQ(result.out, "") << what;
            }
        }
        // The engine variant asks for no coding; the direct one offers what it decodes.
        const std::string offered = receivedEnrolment()["headers"].value("Accept-Encoding", "");
        if (engine.empty()) {
            EXPECT_TRUE(contains(offered, "gzip")) << offered;
        } else {
            EXPECT_EQ(offered, "identity");
        }
    }
}

TEST_F(Enrollment, EngineFailuresNameTheirCause) {
    struct Case {
        std::string what;
        std::map<std::string, std::optional<std::string>> env;
        json answer;
        std::string message;
    };
    const Case cases[] = {
        {"a refusal names its status",
         {},
         {{"status", 403}, {"reason", "Forbidden"}, {"content_type", "text/html"}, {"body", "<html>no</html>"}},
         " Failed to parse response: : json: "},
        {"a refusal names its status",
         {},
         {{"status", 403}, {"reason", "Forbidden"}, {"content_type", "text/html"}, {"body", "<html>no</html>"}},
         " (answer with status 403 Forbidden holds no certificate)\n"},
        {"endless output",
         {},
         {{"body", "{}"}, {"pad_to", 6 << 20}},
         " Failed to run openssl: output longer than 4194304 bytes, ended\n"},
        {"a server that drips",
         {{"CERTKEEP_TEST_EXCHANGE_LIMIT_MS", "2000"}},
         {{"body", {{"appCert", "late"}}}, {"drip_interval", 0.2}},
         " Failed to run openssl: no complete answer within 2 s, ended\n"},
        {"no server host",
         {{"SERVER_HOST", ""}},
         json(),
         " Failed to start openssl: SERVER_HOST is not set: it is read from the environment or from .env in the "
         "working folder "},
    };
    for (const auto& c : cases) {
        server().setAnswers(c.answer.is_null() ? json::object() : json({{kEnroll, c.answer}}));
        const auto savedEnv = env_;
        for (const auto& [name, value] : c.env) env_[name] = value;
        const ProcessResult result = enroll(pkiPath("device.pem"), pkiPath("device.key"), "certkeep-file-key");
        env_ = savedEnv;
        EXPECT_EQ(result.exitStatus, 1) << c.what;
        EXPECT_TRUE(contains(result.err, c.message)) << c.what << "\n" << result.err;
        EXPECT_EQ(result.out, "") << c.what;
    }
}

// The children of a process, from every one of its threads.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code failure;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(parent) + "/task", failure)) {
        std::istringstream list(testing::readFile(task.path() / "children"));
        for (pid_t child = 0; list >> child;) children.push_back(child);
    }
    return children;
}

TEST_F(Enrollment, TheOpensslClientEndsWithTheAgent) {
    server().setAnswers({{kEnroll, {{"body", {{"appCert", "late"}}}, {"delay", 30}}}});
    for (const int signal : {SIGKILL, SIGTERM}) {
        auto agent = startCertkeep({"-enroll", "a.csr", "-idevid", pkiPath("device.pem"), "-idevidKey",
                                    pkiPath("device.key"), "-engine", "certkeep-file-key"},
                                   work_ / "agent.err");
        std::vector<pid_t> clients;
        // Waiting for the server's answer.
        ASSERT_TRUE(testing::eventually([&] {
            clients = childrenOf(agent->pid());
            return clients.size() == 1 && !server().requests().empty();
        })) << testing::readFile(work_ / "agent.err");
        agent->sendSignal(signal);
        EXPECT_EQ(agent->waitForExit(), -1);
        EXPECT_TRUE(testing::eventually([&] { return testing::processGone(clients[0]); })) << strsignal(signal);
        server().clearRequests();
    }
}

}  // namespace
}  // namespace certkeep
