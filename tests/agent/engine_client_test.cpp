// What the engine enrolment hands to the openssl client and how it finds the
// answer in the client's output.

#include <gtest/gtest.h>

#include "engine_client.hpp"

namespace certkeep {
namespace {

TEST(EngineClient, ArgumentsInOrderWithServerVerification) {
    const std::vector<std::string> fixed{"s_client", "-quiet", "-ign_eof", "-connect", "10.1.2.3:8443", "-cert",
                                         "dev.crt", "-key", "slot_0-id_1", "-keyform", "engine", "-engine", "pkcs11",
                                         "-ignore_critical", "-verify", "2"};
    auto expected = fixed;
    expected.insert(expected.end(), {"-verify_ip", "10.1.2.3", "-verify_return_error"});
    EXPECT_EQ(opensslArguments({"10.1.2.3", "8443", "dev.crt", "slot_0-id_1", "pkcs11"}), expected);

    auto byName = opensslArguments({"certs.example", "443", "dev.crt", "slot_0-id_1", "pkcs11"});
    EXPECT_EQ(byName[4], "certs.example:443");
    EXPECT_EQ(std::vector<std::string>(byName.end() - 3, byName.end()),
              (std::vector<std::string>{"-verify_hostname", "certs.example", "-verify_return_error"}));
}

TEST(EngineClient, RequestCarriesTheHostWithoutPortAndTheBodyLength) {
    const std::string body = "{\"csr\":\"" + std::string(110, 'x') + "\"}";
    ASSERT_EQ(body.size(), 120u);
    EXPECT_EQ(enrollRequestText("10.1.2.3", body),
              "POST /api/AppCert/EnrollCert HTTP/1.1\r\nHost: 10.1.2.3\r\nContent-Type: application/json\r\n"
              "Connection: close\r\nContent-Length: 120\r\n\r\n" +
                  body);
}

TEST(EngineClient, TheBodyIsTheFirstLineWithTheCertificateMarker) {
    const std::string marker = "-----BEGIN CERTIFICATE-----";
    struct Case {
        std::string output;
        std::string body;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n{\"appCert\":\"" + marker + "\\nAA\"}\r\nmore " + marker + "\n",
         "{\"appCert\":\"" + marker + "\\nAA\"}\n"},
        {"HTTP/1.1 401 Unauthorized\r\n\r\n{\"error\":\"no\"}", ""},
        {"header\n" + marker + "x", marker + "x\n"},  // a last line without line feed counts
        {"{\n\"appCert\": \"" + marker + "\"\n}\n", "\"appCert\": \"" + marker + "\"\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto body = findResponseBody(c.output);
        ASSERT_TRUE(body.ok()) << c.output;
        EXPECT_EQ(*body, c.body) << c.output;
    }
}

TEST(EngineClient, ALineOverTheLimitBeforeTheMarkerFails) {
    const std::string fits(kMaxResponseLine - 1, 'a');
    EXPECT_EQ(*findResponseBody(fits + "\n-----BEGIN CERTIFICATE-----\n"), "-----BEGIN CERTIFICATE-----\n");
    const auto tooLong = findResponseBody(fits + "a\n-----BEGIN CERTIFICATE-----\n");
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error().message(), "line longer than 65536 bytes");
    EXPECT_TRUE(findResponseBody("-----BEGIN CERTIFICATE-----\n" + fits + "aa\n").ok());  // after it: not read
}

TEST(EngineClient, OutputCutShortCountsOnlyAMarkerLineThatEndsInIt) {
    const std::string marker = "-----BEGIN CERTIFICATE-----";
    struct Case {
        std::string output;
        std::string body;  // empty: an error
    };
    const Case cases[] = {
        {"header\n" + marker + "\nrest that was cut", marker + "\n"},
        {"header\n" + marker + " cut inside the line", ""},
        {"header\nno marker\n", ""},
    };
    for (const auto& c : cases) {
        const auto body = findResponseBody(c.output, true);
        if (c.body.empty()) {
            ASSERT_FALSE(body.ok()) << c.output;
            EXPECT_EQ(body.error().message(), "output longer than 4194304 bytes");
        } else {
            ASSERT_TRUE(body.ok()) << c.output;
            EXPECT_EQ(*body, c.body);
        }
    }
}

}  // namespace
}  // namespace certkeep
