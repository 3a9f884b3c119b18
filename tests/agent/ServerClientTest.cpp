#include <gtest/gtest.h>

#include <curl/curl.h>
#include <openssl/pem.h>

#include <cstdio>
#include <filesystem>

#include "AgentTest.hpp"
#include "AnswerHeaders.hpp"
#include "ServerClient.hpp"
#include "TrustStore.hpp"

namespace certkeep {
namespace {

using nlohmann::json;

using ServerClient = testing::ServerTest;

// Builds an answer with an explicit status line. Other tests pass only "body" and expect a
// successful call.
json answer(int status, const std::string& reason, const std::string& body) {
    return {{"status", status}, {"reason", reason}, {"body", body}};
}

TEST_F(ServerClient, GetCertsReportsTheStatusLineAndBody) {
    // The expected message joins the status code, the reason and the raw body, so "oops" appears
    // after the colon.
    server().setAnswers({{"POST /api/AppCert/GetCerts", answer(500, "Internal Server Error", "oops")}});
    auto certs = getAppCerts();
    ASSERT_FALSE(certs.ok());
    EXPECT_EQ(certs.error().message(), "GetCerts returned 500 Internal Server Error: oops");

    const auto requests = server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "POST");
    // GetCerts always posts an empty JSON object with a JSON content type.
    EXPECT_EQ(requests[0]["body"], "{}");
    EXPECT_EQ(requests[0]["headers"]["Content-Type"], "application/json");
}

TEST_F(ServerClient, GetCertsDecodesTheList) {
    server().setAnswers({{"POST /api/AppCert/GetCerts", answer(200, "OK", "[]")}});
    auto none = getAppCerts();
    ASSERT_TRUE(none.ok()) << none.error().message();
    EXPECT_TRUE(none->empty());

    // Upper-case APPCERT still fills appCert, and the key "unknown" is ignored. An object without
    // that field still decodes, as the second element shows.
    server().setAnswers({{"POST /api/AppCert/GetCerts",
                          {{"body", json::array({{{"APPCERT", "pem-1"}, {"unknown", 1}}, {{"objId", "2"}}})}}}});
    auto two = getAppCerts();
    ASSERT_TRUE(two.ok()) << two.error().message();
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[0].appCert, "pem-1");
    EXPECT_EQ((*two)[1].objId, "2");
}

TEST_F(ServerClient, GetCertsNamesEachFailure) {
    server().setAnswers({{"POST /api/AppCert/GetCerts", answer(200, "OK", "not json")}});
    auto garbled = getAppCerts();
    ASSERT_FALSE(garbled.ok());
    const std::string& message = garbled.error().message();
    // rfind(prefix, 0) == 0 is a starts-with test. The message begins with the parse context and
    // ends with the raw body text.
    EXPECT_EQ(message.rfind("failed to parse GetCerts response: json: ", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with(": not json")) << message;
    ASSERT_NE(garbled.error().cause(), nullptr);

    server().setAnswers({{"POST /api/AppCert/GetCerts", {{"body", "[{}]"}, {"content_length", 40}}}});
    auto cut = getAppCerts();
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().message().rfind("failed to read GetCerts response: ", 0), 0u) << cut.error().message();

    // Port 1 on the loopback address has no listener.
    testing::setEnv("SERVER_PORT", "1");
    // The refusal message names the full HTTPS URL with port 1 and keeps the underlying error as
    // its cause.
    auto refused = getAppCerts();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message().rfind(
                  "failed to call GetCerts: Post \"https://127.0.0.1:1/api/AppCert/GetCerts\": ", 0),
              0u)
        << refused.error().message();
    EXPECT_NE(refused.error().cause(), nullptr);
}

TEST_F(ServerClient, ActiveStatusCallGivesUpAfterFiveSeconds) {
    // The answer waits 6 seconds, one more than the five-second limit in the test name.
    server().setAnswers({{"POST /api/AppCert/CheckActiveStatus", {{"body", {{"certStatus", "valid"}}}, {"delay", 6}}}});
    auto slow = callServer(ServerCall::CheckActiveStatus, encodeCompact(CertCheckRequest{"cert"}));
    ASSERT_FALSE(slow.ok());
    EXPECT_NE(slow.error().message().find("timed out"), std::string::npos) << slow.error().message();
}

TEST_F(ServerClient, AnswersDecodeWhateverTheStatus) {
    server().setAnswers({{"POST /api/AppCert/CheckActiveStatus",
                          {{"status", 404}, {"body", {{"CERTSTATUS", "revoked"}, {"detail", "extra"}}}}}});
    auto answered = callServer(ServerCall::CheckActiveStatus, encodeCompact(CertCheckRequest{"cert text"}));
    // A 404 is still a successful call. callServer returns the status and body, and decoding
    // ignores the status.
    ASSERT_TRUE(answered.ok()) << answered.error().message();
    EXPECT_EQ(answered->statusCode, 404);
    auto decoded = decodeRecord<CertCheckResponse>(answered->body);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->certStatus, "revoked");
    EXPECT_NE(answered->describe().find("Content-Length: "), std::string::npos);

    const auto requests = server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["body"], R"({"certificateToCk":"cert text"})");
    // A null "client" means no client certificate was presented.
    EXPECT_EQ(requests[0]["client"], nullptr);
}

TEST_F(ServerClient, AnswerBodiesAreCapped) {
    // The expected error text below implies kMaxAnswerBody is 4194304. A body of exactly that size
    // passes, and one extra byte fails the whole call instead of setting bodyError.
    const std::string fits(kMaxAnswerBody, 'x');
    server().setAnswers({{"GET /api/AuthDevice", {{"body", fits}}}});
    auto whole = callServer(ServerCall::DeviceList);
    ASSERT_TRUE(whole.ok()) << whole.error().message();
    EXPECT_EQ(whole->body.size(), kMaxAnswerBody);
    EXPECT_FALSE(whole->bodyError.has_value());

    server().setAnswers({{"GET /api/AuthDevice", {{"body", fits + "x"}}}});
    auto tooLarge = callServer(ServerCall::DeviceList);
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error().message(),
              "Get \"" + serverUrl("/api/AuthDevice") + "\": answer body larger than 4194304 bytes");
}

TEST_F(ServerClient, CompressedAnswersAreDecodedAndCappedAfterDecoding) {
    // Without zlib in libcurl, compressed bodies cannot be decoded, so the test is skipped rather
    // than failed.
    if ((curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_LIBZ) == 0) {
        GTEST_SKIP() << "skipped: this build's libcurl has no zlib and decodes no compressed answers";
    }
    const json list = json::array({{{"deviceName", "a"}, {"deviceHasBeenVerified", true}}});
    struct Case {
        const char* what;
        json answer;
    };
    const Case cases[] = {
        {"gzip", {{"content_encoding", "gzip"}}},
        {"deflate", {{"content_encoding", "deflate"}}},
        {"deflate without its zlib header", {{"content_encoding", "raw-deflate"}}},
        {"gzip in chunks", {{"content_encoding", "gzip"}, {"chunk_size", 7}}},
    };
    for (const auto& c : cases) {
        json reply = c.answer;
        reply["body"] = list;
        server().setAnswers({{"GET /api/AuthDevice", reply}});
        auto answer = callServer(ServerCall::DeviceList);
        ASSERT_TRUE(answer.ok()) << c.what << ": " << answer.error().message();
        EXPECT_EQ(json::parse(answer->body), list) << c.what;
    }
    const auto requests = server().requests();
    ASSERT_FALSE(requests.empty());
    // The client offers gzip in Accept-Encoding on its own.
    EXPECT_TRUE(testing::contains(requests[0]["headers"].value("Accept-Encoding", ""), "gzip")) << requests[0];

    // 16 MiB of blanks travel as a few kilobytes; decoding stops at the cap.
    server().setAnswers(
        {{"GET /api/AuthDevice", {{"body", "[]"}, {"pad_to", 16 << 20}, {"content_encoding", "gzip"}}}});
    // pad_to is 16 << 20 = 16777216 bytes, which compress to a small transfer. The cap is checked
    // against the decoded size, so this fails with the same message as a large plain body.
    auto bomb = callServer(ServerCall::DeviceList);
    ASSERT_FALSE(bomb.ok());
    EXPECT_EQ(bomb.error().message(),
              "Get \"" + serverUrl("/api/AuthDevice") + "\": answer body larger than 4194304 bytes");

    server().setAnswers({{"GET /api/AuthDevice", {{"body", "[]"}, {"content_encoding", "x-squeeze"}}}});
    auto unknown = callServer(ServerCall::DeviceList);
    const std::string named = "answer in the content coding \"x-squeeze\", which this client cannot decode";
    // An unknown coding may come back either as a failed call or as bodyError on a successful one.
    // The test accepts the message from either place.
    const std::string message =
        unknown ? (unknown->bodyError ? unknown->bodyError->message() : "") : unknown.error().message();
    EXPECT_TRUE(testing::contains(message, named)) << message;
}

TEST_F(ServerClient, AMissingServerSettingIsNamedWithWhereItIsReadFrom) {
    for (const char* name : {"SERVER_HOST", "SERVER_PORT"}) {
        server().exportEnvironment();
        // An empty value counts as not set. The error names the variable and both places it is
        // read from.
        testing::setEnv(name, "");
        auto missing = callServer(ServerCall::DeviceList);
        ASSERT_FALSE(missing.ok()) << name;
        EXPECT_TRUE(testing::contains(missing.error().message(),
                                      std::string("\": ") + name +
                                          " is not set: it is read from the environment or from .env in the "
                                          "working folder " +
                                          std::filesystem::current_path().string()))
            << missing.error().message();
    }
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(ServerClient, ReachesAServerByItsIpv6Address) {
    if (server().ipv6Port() == 0) GTEST_SKIP() << "skipped: this machine has no IPv6 loopback (::1)";
    // An IPv6 literal needs brackets to stand as the host in a URL.
    testing::setEnv("SERVER_HOST", "[::1]");
    testing::setEnv("SERVER_PORT", std::to_string(server().ipv6Port()));
    auto list = callServer(ServerCall::DeviceList);
    ASSERT_TRUE(list.ok()) << list.error().message();
    EXPECT_EQ(list->statusCode, 200);
}

TEST_F(ServerClient, DeviceListIsAPlainGet) {
    auto list = callServer(ServerCall::DeviceList);
    ASSERT_TRUE(list.ok()) << list.error().message();
    EXPECT_EQ(list->statusCode, 200);
    const auto requests = server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "GET");
    EXPECT_EQ(requests[0]["path"], "/api/AuthDevice");
    // The GET carries no body and so no Content-Type.
    EXPECT_FALSE(requests[0]["headers"].contains("Content-Type"));
}

TEST_F(ServerClient, RefusesServersItCannotTrust) {
    // Trusting only another CA makes server verification fail, and the message mentions the
    // certificate.
    testing::setEnv("SSL_CERT_FILE", server().pkiFile("other-ca.pem").string());
    auto untrusted = callServer(ServerCall::DeviceList);
    ASSERT_FALSE(untrusted.ok());
    EXPECT_NE(untrusted.error().message().find("certificate"), std::string::npos) << untrusted.error().message();

    server().exportEnvironment();
    testing::setEnv("SERVER_HOST", "localhost");  // the certificate names 127.0.0.1 only
    auto wrongName = callServer(ServerCall::DeviceList);
    ASSERT_FALSE(wrongName.ok());
    EXPECT_NE(wrongName.error().message().find("'localhost'"), std::string::npos) << wrongName.error().message();
    // Both failures happen in the handshake, before any HTTP request is recorded.
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(ServerClient, AFailedServerCheckNamesTheTrustAnchorsUsed) {
    const std::string other = server().pkiFile("other-ca.pem").string();
    testing::setEnv("SSL_CERT_FILE", other);
    auto untrusted = callServer(ServerCall::DeviceList);
    ASSERT_FALSE(untrusted.ok());
    EXPECT_TRUE(testing::contains(untrusted.error().message(),
                                  " (verified against the trust file " + other + " (SSL_CERT_FILE))"))
        << untrusted.error().message();
}

TEST_F(ServerClient, TrustAnchorsAreLoadedOnceAndAgainOnlyWhenTheirFileChanges) {
    const auto anchors = file("anchors.pem", pki("ca.pem"));
    testing::setEnv("SSL_CERT_FILE", anchors.string());
    // currentTrustStore returns the same store object while the file is unchanged; the pointer
    // comparison below shows this.
    const auto first = currentTrustStore();
    ASSERT_TRUE(first.ok()) << first.error().message();
    EXPECT_EQ(currentTrustStore()->get(), first->get());
    ASSERT_TRUE(callServer(ServerCall::DeviceList).ok());

    // Another file in the same place is read anew; the server is no longer trusted.
    file("anchors.pem", pki("other-ca.pem") + "\n");
    // Different content at the same path produces a new store. The extra newline makes sure the
    // content differs.
    EXPECT_NE(currentTrustStore()->get(), first->get());
    EXPECT_FALSE(callServer(ServerCall::DeviceList).ok());

    testing::setEnv("SSL_CERT_FILE", (work_ / "missing.pem").string());
    auto missing = callServer(ServerCall::DeviceList);
    ASSERT_FALSE(missing.ok());
    // A missing anchor file fails when it is handed to the TLS setup.
    EXPECT_NE(missing.error().message().find(": error setting certificate file: "), std::string::npos)
        << missing.error().message();
}

// Parses a PEM certificate and a PEM private key from two files and wraps them as a
// ClientIdentity.
ClientIdentity loadIdentity(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
    std::FILE* certStream = std::fopen(certFile.string().c_str(), "r");
    std::FILE* keyStream = std::fopen(keyFile.string().c_str(), "r");
    X509* certificate = PEM_read_X509(certStream, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_PrivateKey(keyStream, nullptr, nullptr, nullptr);
    std::fclose(certStream);
    std::fclose(keyStream);
    return ClientIdentity(Certificate(certificate), PrivateKey(key));
}

TEST_F(ServerClient, EnrolCallPresentsTheClientIdentity) {
    server().setAnswers({{"POST /api/AppCert/EnrollCert", {{"body", {{"objId", "7"}, {"appCert", "issued"}}}}}});
    const ClientIdentity identity = loadIdentity(server().pkiFile("device.pem"), server().pkiFile("device.key"));
    auto enrolled = callServer(ServerCall::EnrollCert, encodeCompact(EnrollCertRequest{"csr"}), &identity);
    ASSERT_TRUE(enrolled.ok()) << enrolled.error().message();
    auto decoded = decodeRecord<EnrollCertResponse>(enrolled->body);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->appCert, "issued");
    EXPECT_EQ(server().requests().back()["client"], "panel-0001");

    auto anonymous = callServer(ServerCall::EnrollCert, encodeCompact(EnrollCertRequest{"csr"}));
    ASSERT_TRUE(anonymous.ok()) << anonymous.error().message();
    EXPECT_EQ(anonymous->statusCode, 401);

    // A certificate from an issuer the server does not trust fails the handshake.
    const ClientIdentity stranger = loadIdentity(server().pkiFile("server.pem"), server().pkiFile("server.key"));
    // The server's own certificate is not accepted as a client certificate, so the call fails.
    EXPECT_FALSE(callServer(ServerCall::EnrollCert, encodeCompact(EnrollCertRequest{"csr"}), &stranger).ok());
}

}  // namespace
}  // namespace certkeep
