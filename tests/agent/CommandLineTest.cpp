// Runs the built certkeep program as users do, against the certificate-server
// stand-in, and checks its output, log lines and exit status.

#include <gtest/gtest.h>

#include <functional>
#include <regex>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "AgentTest.hpp"

namespace certkeep {
namespace {

using nlohmann::json;
using testing::ProcessResult;

// Log lines without their date and time prefix; fails the test on a line without one.
std::vector<std::string> logMessages(const std::string& err) {
    // Matches a "dddd/dd/dd dd:dd:dd " prefix; match[1] is the message after it.
    static const std::regex prefixed(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} (.*)$)");
    std::vector<std::string> messages;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, prefixed)) {
            messages.push_back(match[1]);
        } else {
            ADD_FAILURE() << "not a log line: " << line;
        }
    }
    return messages;
}

class Certkeep : public testing::ServerTest {
protected:
    std::vector<std::string> requestedPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : server().requests()) {
            // The "METHOD /path" form is the one setAnswers uses as its keys.
            paths.push_back(request["method"].get<std::string>() + " " + request["path"].get<std::string>());
        }
        return paths;
    }
};

TEST_F(Certkeep, WithoutACommandDoesNothing) {
    // None of these argument lists forms a command. In the last, "stray" comes before -auth, so
    // the later -auth is not acted on.
    for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                  {"-monitoredCerts", "a.pem,b.pem"},
                                                                  {"-enroll", "a.csr", "-idevid", "dev.crt"},
                                                                  {"stray", "-auth", "x"}}) {
        const ProcessResult result = runCertkeep(args);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(Certkeep, CommandLineErrorsEndWithStatusTwoAndHelpWithZero) {
    // An unknown flag gives status 2, with the error line followed by the usage text, whose first
    // flag is -auth; rfind(..., 0) == 0 checks that the output starts with that text.
    const ProcessResult unknown = runCertkeep({"-x"});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(
        unknown.err.rfind(
            "flag provided but not defined: -x\nUsage of " + testing::certkeepProgram() + ":\n  -auth string\n", 0),
        0u)
        << unknown.err;

    const ProcessResult missing = runCertkeep({"-genIdevId"});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.err.rfind("flag needs an argument: -genIdevId\n", 0), 0u);

    // --help exits with 0 but still prints the usage on standard error.
    const ProcessResult help = runCertkeep({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.err.rfind("Usage of ", 0), 0u);
    EXPECT_NE(help.err.find("  -saveAppCerts\n    \tapp_cert.pem\n"), std::string::npos);
}

TEST_F(Certkeep, ChoosesTheFirstMatchingCommand) {
    const std::string csr = file("a.csr", pki("device.csr")).string();
    const std::string cert = file("dev.crt", pki("device.pem")).string();

    // -genIdevId is chosen over -auth even though both are given. Next, -enroll without -idevidKey
    // does not match its command, so -auth runs.
    const ProcessResult both = runCertkeep({"-genIdevId", csr, "-auth", cert});
    EXPECT_EQ(both.exitStatus, 0) << both.err;
    EXPECT_EQ(requestedPaths(), std::vector<std::string>{"POST /api/AuthDevice/GenIdevIdCert"});

    // Cleared so the next check sees only the second run's request.
    server().clearRequests();
    const ProcessResult authInstead = runCertkeep({"-enroll", csr, "-idevid", cert, "-auth", cert});
    EXPECT_EQ(authInstead.exitStatus, 0) << authInstead.err;
    EXPECT_EQ(requestedPaths(), std::vector<std::string>{"POST /api/AuthDevice"});

#ifndef _WIN32
    // A stand-in openssl tells the engine variant apart from the direct one
    // (a shell script: POSIX systems only).
    std::filesystem::create_directories(work_ / "bin");
    // PATH now holds only the fake openssl, which exits 3. With "-engine e" the program runs it
    // and reports that status. With an empty "-engine=" it reads d.crt itself, and the
    // missing-file error shows openssl was not run.
    testing::writeScript(work_ / "bin" / "openssl", "exit 3\n");
    env_["PATH"] = (work_ / "bin").string();
    const ProcessResult engine =
        runCertkeep({"-enroll", csr, "-idevid", "d.crt", "-idevidKey", "d.key", "-engine", "e"});
    EXPECT_EQ(engine.exitStatus, 1);
    EXPECT_EQ(logMessages(engine.err), std::vector<std::string>{"Failed to run openssl: exit status 3"});
    const ProcessResult direct = runCertkeep({"-enroll", csr, "-idevid", "d.crt", "-idevidKey", "d.key", "-engine="});
    EXPECT_EQ(
        logMessages(direct.err),
        std::vector<std::string>{"Failed to read IDevId certificate file: open d.crt: No such file or directory"});
#endif
}

TEST_F(Certkeep, EnvironmentFileFillsInButTheEnvironmentWins) {
    const std::string csr = file("a.csr", pki("device.csr")).string();
    // The .env has a comment, an "export" prefix and a quoted value. SERVER_HOST and SSL_CERT_FILE
    // are unset so .env supplies them. Its SERVER_PORT=1 loses to the environment's port, and
    // success proves that, since port 1 has no listener.
    file(".env",
         "# lab server\nexport SERVER_HOST=127.0.0.1\nSERVER_PORT=1\nSSL_CERT_FILE=\"" + pkiPath("ca.pem") + "\"\n");
    env_["SERVER_HOST"] = std::nullopt;
    env_["SSL_CERT_FILE"] = std::nullopt;  // SERVER_PORT stays set to the stand-in's port
    const ProcessResult result = runCertkeep({"-genIdevId", csr});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out.rfind("-----BEGIN CERTIFICATE-----\n", 0), 0u) << result.out;
    EXPECT_EQ(requestedPaths().size(), 1u);
}

TEST_F(Certkeep, GenIdevIdPrintsTheIssuedCertificate) {
    const auto csrText = pki("device.csr");
    const std::string csr = file("a.csr", csrText).string();
    // The upper-case key is accepted, and the certificate is printed with a line end added.
    server().setAnswers({{"POST /api/AuthDevice/GenIdevIdCert", {{"body", {{"IDEVIDCERT", "the cert"}}}}}});
    const ProcessResult issued = runCertkeep({"-genIdevId", csr});
    EXPECT_EQ(issued.exitStatus, 0);
    EXPECT_EQ(issued.out, "the cert\n");
    EXPECT_EQ(issued.err, "");
    // The expected body is compact JSON with ensure_ascii off, compared as exact text.
    EXPECT_EQ(server().requests().at(0)["body"], json({{"csr", csrText}}).dump(-1, ' ', false));

    // Whatever the status, a certificate is printed and its absence is fatal.
    struct Case {
        json answer;
        std::string out;
        std::string message;  // the one log line, when it fails
    };
    // A 201 status with the certificate succeeds. A 500 HTML page, an empty certificate and a 400
    // JSON error each fail with exit 1, one log line naming the status, and nothing on standard
    // output.
    const Case cases[] = {
        {{{"status", 201}, {"body", {{"iDevIdCert", "the cert"}}}}, "the cert\n", ""},
        {{{"status", 500},
          {"reason", "Internal Server Error"},
          {"content_type", "text/html"},
          {"body", "<html><body>oops</body></html>"}},
         "",
         "Failed to generate IDevId certificate: answer with status 500 Internal Server Error holds no certificate"},
        {{{"status", 200}, {"body", {{"iDevIdCert", ""}}}},
         "",
         "Failed to generate IDevId certificate: answer with status 200 OK holds no certificate"},
        {{{"status", 400}, {"body", {{"error", "bad csr"}}}},
         "",
         "Failed to generate IDevId certificate: answer with status 400 Bad Request holds no certificate"},
    };
    for (const auto& c : cases) {
        server().setAnswers({{"POST /api/AuthDevice/GenIdevIdCert", c.answer}});
        const ProcessResult result = runCertkeep({"-genIdevId", csr});
        EXPECT_EQ(result.exitStatus, c.message.empty() ? 0 : 1) << c.answer;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(logMessages(result.err),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

TEST_F(Certkeep, GenIdevIdFailuresAreFatal) {
    const ProcessResult unreadable = runCertkeep({"-genIdevId", "missing.csr"});
    EXPECT_EQ(unreadable.exitStatus, 1);
    EXPECT_EQ(logMessages(unreadable.err),
              std::vector<std::string>{"Failed to read CSR file: open missing.csr: No such file or directory"});

    // Port 1 has no listener; only the message prefix is checked because the rest comes from the
    // transport.
    env_["SERVER_PORT"] = "1";
    const ProcessResult unreachable = runCertkeep({"-genIdevId", file("a.csr", "csr").string()});
    EXPECT_EQ(unreachable.exitStatus, 1);
    const auto messages = logMessages(unreachable.err);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Failed to generate IDevId certificate: Post \"https://127.0.0.1:1/api/AuthDevice/"
                                "GenIdevIdCert\": ",
                                0),
              0u)
        << messages[0];
    EXPECT_EQ(unreachable.out, "");
}

// The limits are shortened here through their test-only variables; the
// shipped 30 s and 60 s are checked by the unit tests.
TEST_F(Certkeep, AServerThatGoesQuietIsGivenUp) {
    const std::string csr = file("a.csr", "csr").string();

    // Connected, the request sent, and no answer: given up after the silence limit.
    server().setAnswers({{"POST /api/AuthDevice/GenIdevIdCert", {{"body", {{"iDevIdCert", "late"}}}, {"delay", 30}}}});
    env_["CERTKEEP_TEST_SILENCE_LIMIT_MS"] = "1500";
    const ProcessResult silent = runCertkeep({"-genIdevId", csr});
    EXPECT_EQ(silent.exitStatus, 1);
    EXPECT_EQ(silent.out, "");
    EXPECT_EQ(logMessages(silent.err),
              std::vector<std::string>{
                  "Failed to generate IDevId certificate: Post \"https://127.0.0.1:" + std::to_string(server().port()) +
                  "/api/AuthDevice/GenIdevIdCert\": nothing received for 1500 ms"});

    // A listener that never starts TLS: given up after the connect limit.
    const testing::SilentServer neverTls;
    env_["SERVER_PORT"] = std::to_string(neverTls.port());
    env_["CERTKEEP_TEST_SILENCE_LIMIT_MS"] = std::nullopt;
    env_["CERTKEEP_TEST_CONNECT_LIMIT_MS"] = "1500";
    const ProcessResult noHandshake = runCertkeep({"-genIdevId", csr});
    EXPECT_EQ(noHandshake.exitStatus, 1);
    EXPECT_EQ(noHandshake.out, "");
    const auto messages = logMessages(noHandshake.err);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Failed to generate IDevId certificate: Post \"https://127.0.0.1:" +
                                    std::to_string(neverTls.port()) + "/api/AuthDevice/GenIdevIdCert\": ",
                                0),
              0u)
        << messages[0];
    // Either wording of the timeout is accepted.
    EXPECT_TRUE(testing::contains(messages[0], "timeout") || testing::contains(messages[0], "timed out"))
        << messages[0];
}

// A body that stops part-way is a failure naming its cause, never an answer.
TEST_F(Certkeep, AnAnswerCutShortOrDrippingFailsNamingItsLimit) {
    const std::string url = "https://127.0.0.1:" + std::to_string(server().port());
    const std::string csr = file("a.csr", "csr").string();
    const std::string device = file("dev.crt", pki("device.pem")).string();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        json answers;
        std::map<std::string, std::optional<std::string>> env;
        std::string message;
    };
    // In the first two cases content_length claims 100 bytes while fewer are sent, so the body
    // ends early.
    const Case cases[] = {
        {"auth, body cut",
         {"-auth", device},
         {{"POST /api/AuthDevice", {{"body", "half"}, {"content_length", 100}}}},
         {},
         "Failed to authenticate device: Post \"" + url + "/api/AuthDevice\": "},
        {"genIdevId, silent after the headers",
         {"-genIdevId", csr},
         {{"POST /api/AuthDevice/GenIdevIdCert", {{"body", "{}"}, {"content_length", 100}}}},
         {},
         "Failed to generate IDevId certificate: Post \"" + url + "/api/AuthDevice/GenIdevIdCert\": "},
        // One byte every 200 ms never trips the silence limit; the whole exchange is bounded.
        {"genIdevId, dripping",
         {"-genIdevId", csr},
         {{"POST /api/AuthDevice/GenIdevIdCert", {{"body", {{"iDevIdCert", "late"}}}, {"drip_interval", 0.2}}}},
         {{"CERTKEEP_TEST_EXCHANGE_LIMIT_MS", "1500"}, {"CERTKEEP_TEST_SILENCE_LIMIT_MS", "1000"}},
         "Failed to generate IDevId certificate: Post \"" + url +
             "/api/AuthDevice/GenIdevIdCert\": Operation timed out after 15"},
    };
    for (const auto& c : cases) {
        server().setAnswers(c.answers);
        // env_ is restored after each run so one case's limits do not carry over into the next.
        const auto savedEnv = env_;
        for (const auto& [name, value] : c.env) env_[name] = value;
        const ProcessResult result = runCertkeep(c.args);
        env_ = savedEnv;
        EXPECT_EQ(result.exitStatus, 1) << c.what << "\n" << result.err;
        const auto messages = logMessages(result.err);
        ASSERT_EQ(messages.size(), 1u) << c.what << "\n" << result.err;
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << c.what << "\n" << messages[0];
        // A cut-short authentication answer must not be printed as a response.
        EXPECT_FALSE(testing::contains(result.out, "Auth Device Response:")) << c.what;
    }
}

TEST_F(Certkeep, AMissingServerSettingIsNamed) {
    // Without SERVER_PORT, and with no .env, the URL has an empty port and the message names the
    // working folder.
    env_["SERVER_PORT"] = std::nullopt;
    const ProcessResult result = runCertkeep({"-genIdevId", file("a.csr", "csr").string()});
    EXPECT_EQ(result.exitStatus, 1);
    const auto messages = logMessages(result.err);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Failed to generate IDevId certificate: Post \"https://127.0.0.1:/api/AuthDevice/"
                                "GenIdevIdCert\": SERVER_PORT is not set: it is read from the environment or from "
                                ".env in the working folder ",
                                0),
              0u)
        << messages[0];
    // The folder as the program saw it (a Windows path under Wine).
    EXPECT_TRUE(messages[0].ends_with(work_.path().filename().string())) << messages[0];
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(Certkeep, WithoutATrustFileTheSystemStoreJudgesTheServer) {
    // The system's store (on Windows the certificate store) does not know the stand-in's test CA.
    env_["SSL_CERT_FILE"] = std::nullopt;
    const ProcessResult result = runCertkeep({"-genIdevId", file("a.csr", pki("device.csr")).string()});
    EXPECT_EQ(result.exitStatus, 1);
    const auto messages = logMessages(result.err);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(testing::contains(messages[0], ": SSL certificate problem: unable to get local issuer certificate"))
        << messages[0];
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(Certkeep, AuthSendsTheWholeFileUnderTheFirstCommonName) {
    // The whole file, including the leading text and the second certificate, is sent; the common
    // name comes from the first certificate. A 409 answer still exits with 0 and its body is
    // printed.
    const std::string twoCerts = "leading text\n" + pki("device.pem") + pki("app.pem");
    server().setAnswers({{"POST /api/AuthDevice", {{"status", 409}, {"body", "already known"}}}});
    const ProcessResult result = runCertkeep({"-auth", file("dev.crt", twoCerts).string()});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "Common Name: panel-0001\nAuth Device Response: already known\n");
    const auto requests = server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["body"], json({{"deviceName", "panel-0001"}, {"iDevIdCert", twoCerts}}).dump());
}

TEST_F(Certkeep, AuthRefusesFilesWithoutACertificateFirst) {
    struct Case {
        std::string content;
        std::string message;
    };
    // A key first names its block type; text with no PEM block is shown as its bytes ("hi\n" as
    // 104 105 10); a CERTIFICATE block that does not parse gives an x509 error.
    const Case cases[] = {
        {pki("device.key") + pki("device.pem"), "Unexpected PEM block type: EC PRIVATE KEY"},
        {"hi\n", "Failed to decode PEM block containing the certificate: [104 105 10]"},
        {"-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n", "Failed to parse certificate: x509: "},
    };
    for (const auto& c : cases) {
        const ProcessResult result = runCertkeep({"-auth", file("dev.crt", c.content).string()});
        EXPECT_EQ(result.exitStatus, 1);
        const auto messages = logMessages(result.err);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        EXPECT_EQ(result.out, "");
    }
    EXPECT_TRUE(server().requests().empty());
}

json certEntry(const std::string& pem) { return {{"objId", "1"}, {"appCert", pem}}; }

TEST_F(Certkeep, SaveAppCertsKeepsTheFirstCertificateOfTheExpectedIssuer) {
    const std::string wanted = pki("app.pem");
    std::string escaped;
    // Real line ends become the two characters backslash and n. Entry 4 adds spaces and escaped
    // blank lines, yet it is written out as the exact PEM. Entries are numbered from 1: the empty
    // entry 1 is skipped without a log line, junk entry 3 is logged, and entries 2 and 5 are not
    // kept.
    for (const char c : wanted) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    server().setAnswers(
        {{"POST /api/AppCert/GetCerts",
          {{"body", json::array({certEntry(""), certEntry(pki("app-lower.pem")), certEntry("junk"),
                                 certEntry("  " + escaped + "\\n\\n"), certEntry(pki("device.pem"))})}}}});
    const ProcessResult result = runCertkeep({"-saveAppCerts"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(logMessages(result.err), std::vector<std::string>{"Skipping certificate 3: invalid PEM"});
    EXPECT_EQ(testing::readFile(work_ / "app_cert.pem"), wanted);
#ifndef _WIN32  // Windows keeps no POSIX mode bits
    struct stat info {};
    ASSERT_EQ(stat((work_ / "app_cert.pem").c_str(), &info), 0);
    // The saved file is readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif
}

#ifndef _WIN32  // mode bits, and links that on Windows need rights a test cannot assume
TEST_F(Certkeep, SaveAppCertsPutsAnOwnerOnlyFileInPlaceOfALinkOrAWiderFile) {
    server().setAnswers({{"POST /api/AppCert/GetCerts", {{"body", json::array({certEntry(pki("app.pem"))})}}}});
    testing::TempDir elsewhere;
    const auto victim = elsewhere / "victim";
    // The two plants are a link to a file in another folder and an existing 0644 file; after each
    // run the victim must be untouched and app_cert.pem must be a real 0600 file.
    const std::function<void()> plants[] = {
        [&] { std::filesystem::create_symlink(victim, work_ / "app_cert.pem"); },
        [&] {
            file("app_cert.pem", "old");
            std::filesystem::permissions(work_ / "app_cert.pem", std::filesystem::perms(0644));
        },
    };
    for (const auto& plant : plants) {
        testing::writeFile(victim, "precious");
        // Clears the previous plant's file; removing a missing path returns false instead of
        // throwing.
        std::filesystem::remove(work_ / "app_cert.pem");
        plant();
        const ProcessResult result = runCertkeep({"-saveAppCerts"});
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(testing::readFile(victim), "precious");
        EXPECT_FALSE(std::filesystem::is_symlink(work_ / "app_cert.pem"));
        EXPECT_EQ(testing::readFile(work_ / "app_cert.pem"), pki("app.pem"));
        EXPECT_EQ(std::filesystem::status(work_ / "app_cert.pem").permissions(), std::filesystem::perms(0600));
    }
}
#endif

TEST_F(Certkeep, SaveAppCertsRemovesAStaleFile) {
    server().setAnswers({{"POST /api/AppCert/GetCerts", {{"body", json::array({certEntry(pki("device.pem"))})}}}});
    file("app_cert.pem", "old");
    // With no matching certificate the old file is removed and logged, and the run still exits
    // with 0.
    const ProcessResult noMatch = runCertkeep({"-saveAppCerts"});
    EXPECT_EQ(noMatch.exitStatus, 0);
    EXPECT_EQ(logMessages(noMatch.err),
              std::vector<std::string>{"Removed stale app_cert.pem because no matching certificate exists"});
    EXPECT_FALSE(std::filesystem::exists(work_ / "app_cert.pem"));

    server().setAnswers(
        {{"POST /api/AppCert/GetCerts", {{"status", 500}, {"reason", "Internal Server Error"}, {"body", "oops"}}}});
    const ProcessResult failedNoFile = runCertkeep({"-saveAppCerts"});
    EXPECT_EQ(failedNoFile.exitStatus, 1);
    EXPECT_EQ(logMessages(failedNoFile.err),
              std::vector<std::string>{
                  "Failed to get application certificates: GetCerts returned 500 Internal Server Error: oops"});

    file("app_cert.pem", "old");
    // When the request fails and a file exists, the run exits with 1, and removing the stale file
    // is logged after the failure.
    const ProcessResult failedWithFile = runCertkeep({"-saveAppCerts"});
    EXPECT_EQ(failedWithFile.exitStatus, 1);
    EXPECT_EQ(logMessages(failedWithFile.err),
              (std::vector<std::string>{
                  "Failed to get application certificates: GetCerts returned 500 Internal Server Error: oops",
                  "Removed stale app_cert.pem"}));
    EXPECT_FALSE(std::filesystem::exists(work_ / "app_cert.pem"));
}

}  // namespace
}  // namespace certkeep
