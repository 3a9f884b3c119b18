// What the engine enrolment hands to the openssl client and how it finds the
// answer in the client's output.

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineClient.hpp"
#include "RawAnswer.hpp"

namespace certkeep {
namespace {

TEST(EngineClient, ArgumentsInOrderWithServerVerification) {
    const std::vector<std::string> fixed{
        "s_client", "-quiet", "-ign_eof", "-connect", "10.1.2.3:8443",    "-cert",   "dev.crt", "-key", "slot_0-id_1",
        "-keyform", "engine", "-engine",  "pkcs11",   "-ignore_critical", "-verify", "2"};
    auto expected = fixed;
    expected.insert(expected.end(), {"-verify_ip", "10.1.2.3", "-verify_return_error", "-enable_pha"});
    EXPECT_EQ(opensslArguments({"10.1.2.3", "8443", "dev.crt", "slot_0-id_1", "pkcs11"}), expected);

    // A name is verified and also sent (SNI); an address is never sent as a name.
    auto byName = opensslArguments({"certs.example", "443", "dev.crt", "slot_0-id_1", "pkcs11"});
    EXPECT_EQ(byName[4], "certs.example:443");
    EXPECT_EQ(std::vector<std::string>(byName.begin() + 16, byName.end()),
              (std::vector<std::string>{"-verify_hostname", "certs.example", "-verify_return_error", "-servername",
                                        "certs.example", "-enable_pha"}));
    auto byIpv6 = opensslArguments({"::1", "443", "dev.crt", "slot_0-id_1", "pkcs11"});
    EXPECT_EQ(std::count(byIpv6.begin(), byIpv6.end(), "-servername"), 0);
    // The URL form of an IPv6 address: brackets to connect, the bare address to verify.
    auto bracketed = opensslArguments({"[::1]", "8443", "dev.crt", "slot_0-id_1", "pkcs11"});
    EXPECT_EQ(bracketed[4], "[::1]:8443");
    EXPECT_EQ(std::vector<std::string>(bracketed.begin() + 16, bracketed.end()),
              (std::vector<std::string>{"-verify_ip", "::1", "-verify_return_error", "-enable_pha"}));
}

TEST(EngineClient, RequestCarriesTheHostWithoutPortAndTheBodyLength) {
    const std::string body = "{\"csr\":\"" + std::string(110, 'x') + "\"}";
    ASSERT_EQ(body.size(), 120u);
    EXPECT_EQ(enrollRequestText("10.1.2.3", body),
              "POST /api/AppCert/EnrollCert HTTP/1.1\r\nHost: 10.1.2.3\r\nContent-Type: application/json\r\n"
              "Accept-Encoding: identity\r\nConnection: close\r\nContent-Length: 120\r\n\r\n" +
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

TEST(RawAnswer, FindsTheFinalStatusAndWhetherTheBodyIsChunked) {
    struct Case {
        std::string output;
        std::string status;
        bool chunked;
        std::string body;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", "200 OK", true, "3\r\nabc\r\n"},
        {"HTTP/1.1 200 OK\ntransfer-encoding:  Chunked \n\nx", "200 OK", true, "x"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", "200 OK", true, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n", "200 OK", false, ""},
        {"HTTP/1.1 400 Bad Request\r\nContent-Length: 2\r\nX-Note: chunked\r\n\r\n{}", "400 Bad Request", false, "{}"},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         "201 Created", true, "0\r\n\r\n"},
        // Without a complete header block the output is all body, as before.
        {"{\"appCert\":\"x\"}\n", "", false, "{\"appCert\":\"x\"}\n"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", "", false,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"},
    };
    for (const auto& c : cases) {
        const RawAnswer answer = splitRawAnswer(c.output);
        EXPECT_EQ(answer.status, c.status) << c.output;
        EXPECT_EQ(answer.chunked, c.chunked) << c.output;
        EXPECT_EQ(answer.body, c.body) << c.output;
        EXPECT_EQ(std::string(answer.head) + std::string(answer.body), c.output);
    }
}

TEST(RawAnswer, JoinsChunksAndRefusesBadFraming) {
    struct Case {
        std::string body;
        bool truncated;
        std::string joined;  // what it holds, when joined
        bool complete;
        std::string error;  // the failure, when one
    };
    const Case cases[] = {
        {"5\r\n{\"app\r\n7;name=value\r\nCert\": \r\nB\r\n\"x\\ny\"}\r\nab\r\n0\r\n\r\n", false,
         "{\"appCert\": \"x\\ny\"}\r\nab", true, ""},
        {"3\nabc\n0\n", false, "abc", true, ""},                        // bare line feeds, no final line
        {"1\r\na\r\n0\r\nX-Trailer: t\r\n\r\n", false, "a", true, ""},  // trailers are skipped
        {"3\r\nab", true, "ab", false, ""},                             // cut off with the output
        {"3\r\nabc", true, "abc", false, ""},
        {"zz\r\nabc\r\n0\r\n\r\n", false, "", false, "malformed chunked encoding: chunk size line \"zz\""},
        {"\r\n", false, "", false, "malformed chunked encoding: chunk size line \"\""},
        {"fffffffffffffffff\r\n", false, "", false,
         "malformed chunked encoding: chunk size line \"fffffffffffffffff\""},
        {"3\r\nabcd\r\n0\r\n\r\n", false, "", false,
         "malformed chunked encoding: chunk of 3 bytes not followed by a line end"},
        {"3\r\nab", false, "", false, "malformed chunked encoding: the body ends before its last chunk"},
        {"3\r\nabc\r\n", false, "", false, "malformed chunked encoding: the body ends before its last chunk"},
        {"", false, "", false, "malformed chunked encoding: the body ends before its last chunk"},
    };
    for (const auto& c : cases) {
        const auto joined = joinChunks(c.body, c.truncated);
        if (!c.error.empty()) {
            ASSERT_FALSE(joined.ok()) << c.body;
            EXPECT_EQ(joined.error().message(), c.error);
            continue;
        }
        ASSERT_TRUE(joined.ok()) << c.body << ": " << joined.error().message();
        EXPECT_EQ(joined->body, c.joined);
        EXPECT_EQ(joined->complete, c.complete) << c.body;
    }
}

}  // namespace
}  // namespace certkeep
