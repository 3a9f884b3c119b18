// Enrolment the way devices hold their keys: the IDevID key generated inside a
// SoftHSM2 token, used by the real openssl client through the PKCS#11 engine,
// the PIN in the key reference, and the certificate-server stand-in asking for
// the client certificate. Each test works on its own copy of the token, since
// several openssl processes on one token directory at once can fail.

#include <gtest/gtest.h>

#include "AgentTest.hpp"

namespace certkeep {
namespace {

using nlohmann::json;
using testing::ProcessResult;

constexpr const char* kEnroll = "POST /api/AppCert/EnrollCert";
const std::string kTokenKey = "pkcs11:token=certkeep-device;object=idevid;type=private;pin-value=1234";

using testing::contains;

class TokenEnrollment : public testing::ServerTest {
protected:
    // One token per test program, made once: its key is generated inside it and
    // its certificate signed by the stand-in's IDevID CA.
    static void SetUpTestSuite() {
        tokenTemplate_ = new testing::TempDir;
        const ProcessResult made = testing::runProcess(
            CERTKEEP_PYTHON,
            {DEVICE_TOKEN_SCRIPT, tokenTemplate_->path().string(), server().pkiFile("").string(), SOFTHSM2_MODULE});
        ASSERT_EQ(made.exitStatus, 0) << made.err;
    }
    static void TearDownTestSuite() {
        delete tokenTemplate_;
        tokenTemplate_ = nullptr;
    }

    void SetUp() override {
        ServerTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(*tokenTemplate_ / "device-token.pem"));
        std::filesystem::copy(*tokenTemplate_ / "tokens", work_ / "tokens", std::filesystem::copy_options::recursive);
        testing::writeFile(work_ / "softhsm2.conf",
                           "directories.tokendir = " + (work_ / "tokens").string() + "\nobjectstore.backend = file\n");
        env_["SOFTHSM2_CONF"] = (work_ / "softhsm2.conf").string();
        env_["PKCS11_MODULE_PATH"] = SOFTHSM2_MODULE;
        file("a.csr", pki("device.csr"));
    }

    ProcessResult enroll(const std::string& cert, const std::string& key) {
        return runCertkeep({"-enroll", "a.csr", "-idevid", cert, "-idevidKey", key, "-engine", "pkcs11"});
    }
    static std::string tokenCert() { return (*tokenTemplate_ / "device-token.pem").string(); }
    static std::string tokenCertFingerprint() { return testing::readFile(*tokenTemplate_ / "device-token.sha256"); }

    static testing::TempDir* tokenTemplate_;
};

testing::TempDir* TokenEnrollment::tokenTemplate_ = nullptr;

TEST_F(TokenEnrollment, TheServerSeesTheDeviceCertificateOfTheTokenKey) {
    const ProcessResult result = enroll(tokenCert(), kTokenKey);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The stand-in's own answer: the request signed by its application CA.
    EXPECT_EQ(result.out.rfind("-----BEGIN CERTIFICATE-----\n", 0), 0u) << result.out;

    const auto requests = server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["path"], "/api/AppCert/EnrollCert");
    EXPECT_EQ(requests[0]["client"], "panel-hsm-0001");
    EXPECT_EQ(requests[0]["client_sha256"], tokenCertFingerprint());
    EXPECT_EQ(requests[0]["body"], json({{"csr", testing::readFile(work_ / "a.csr")}}).dump());
}

// Servers as found in the field: answers streamed in chunks, and several names
// on one port, each with its own certificate. The direct enrolment meets them
// the same way.
TEST_F(TokenEnrollment, BothVariantsTakeChunkedAnswersAndNameTheServer) {
    struct Variant {
        std::string what;
        std::vector<std::string> identity;
        std::string client;
    };
    const Variant variants[] = {
        {"engine", {"-idevid", tokenCert(), "-idevidKey", kTokenKey, "-engine", "pkcs11"}, "panel-hsm-0001"},
        {"direct", {"-idevid", pkiPath("device.pem"), "-idevidKey", pkiPath("device.key")}, "panel-0001"},
    };
    struct Setting {
        std::string what;
        json answers;
        std::string host;
    };
    const Setting settings[] = {
        // Chunks of 5 bytes cut the JSON answer, the certificate text and its escaped line ends.
        {"chunked", {{"chunk_size", 5}}, "127.0.0.1"},
        // By the name localhost the server shows the certificate for that name; to a
        // client that sends no name, its other one (valid for 127.0.0.1 only).
        {"named", {{"choose_certificate_by_name", true}}, "localhost"},
    };
    for (const auto& setting : settings) {
        for (const auto& variant : variants) {
            server().setAnswers(setting.answers);
            server().clearRequests();
            env_["SERVER_HOST"] = setting.host;
            std::vector<std::string> args{"-enroll", "a.csr"};
            args.insert(args.end(), variant.identity.begin(), variant.identity.end());
            const ProcessResult result = runCertkeep(args);
            const std::string what = setting.what + ", " + variant.what;
            ASSERT_EQ(result.exitStatus, 0) << what << "\n" << result.err;
            // The stand-in's own answer: a certificate over the request, signed by its application CA.
            EXPECT_EQ(result.out.rfind("-----BEGIN CERTIFICATE-----\n", 0), 0u) << what << "\n" << result.out;
            EXPECT_TRUE(result.out.ends_with("-----END CERTIFICATE-----\n\n")) << what << "\n" << result.out;
            const auto requests = server().requests();
            ASSERT_EQ(requests.size(), 1u) << what;
            EXPECT_EQ(requests[0]["client"], variant.client) << what;
            EXPECT_EQ(requests[0]["headers"]["Host"].get<std::string>().rfind(setting.host, 0), 0u) << what;
            // A name is sent (SNI), an address never.
            EXPECT_EQ(requests[0]["server_name"], setting.host == "localhost" ? json("localhost") : json()) << what;
        }
    }
}

TEST_F(TokenEnrollment, WithoutTheTokenKeyNoEnrolmentIsMade) {
    server().setAnswers({{kEnroll, {{"body", {{"appCert", "-----BEGIN CERTIFICATE-----\nAB\n"}}}}}});
    struct Case {
        std::string what;
        std::string cert;
        std::string key;
    };
    const std::string wrongPin = "pkcs11:token=certkeep-device;object=idevid;type=private;pin-value=9999";
    const std::string noSuchKey = "pkcs11:token=certkeep-device;object=other;type=private;pin-value=1234";
    const Case cases[] = {
        {"wrong PIN", tokenCert(), wrongPin},
        {"no such key in the token", tokenCert(), noSuchKey},
        {"a certificate over another key", pkiPath("device.pem"), kTokenKey},
    };
    for (const auto& c : cases) {
        const ProcessResult result = enroll(c.cert, c.key);
        EXPECT_EQ(result.exitStatus, 1) << c.what;
        // After the engine failed to load a key, this openssl may also crash on its way out
        // ("signal: Segmentation fault" in place of "exit status 1").
        EXPECT_TRUE(contains(result.err, " Failed to run openssl: ")) << c.what << "\n" << result.err;
        EXPECT_EQ(result.out, "") << c.what;
    }
    EXPECT_EQ(server().requests().size(), 0u);
}

}  // namespace
}  // namespace certkeep
