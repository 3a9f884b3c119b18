// What the one-shot commands read, as the built program meets it: devices,
// pipes and oversized files in place of a request, certificate or key, and an
// environment file whose references would expand without end. Each run ends
// by itself within a few seconds; a reader that blocks or reads without end
// would be stopped by the bound (status 124).

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "AgentTest.hpp"
#include "EnvFile.hpp"
#include "FileIo.hpp"

namespace certkeep {
namespace {

using testing::contains;
using testing::ProcessResult;

class InputFiles : public testing::ServerTest {
protected:
    ProcessResult runBounded(const std::vector<std::string>& args) const {
#ifdef _WIN32
        return runCertkeep(args);  // no device on Windows reads without end or blocks the open
#else
        std::vector<std::string> bounded{"20", testing::certkeepProgram()};
        bounded.insert(bounded.end(), args.begin(), args.end());
        return testing::runProcess("timeout", bounded, {work_.path(), env_});
#endif
    }
};

TEST_F(InputFiles, OnlyARegularFileOfBoundedSizeIsReadAndAnythingElseIsTheCommandsReadFailure) {
    const std::string csr = file("a.csr", pki("device.csr")).string();
    const std::string cert = file("dev.crt", pki("device.pem")).string();
    const std::string big = file("big.csr", std::string(kMaxReadFileSize + 1, 'x')).string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    std::vector<Case> cases = {
        {{"-genIdevId", big}, "Failed to read CSR file: read " + big + ": larger than 1048576 bytes"},
#ifdef _WIN32
        {{"-genIdevId", "NUL"}, "Failed to read CSR file: read NUL: not a regular file"},
#else
        {{"-genIdevId", "/dev/zero"}, "Failed to read CSR file: read /dev/zero: not a regular file"},
        {{"-auth", "fifo"}, "Failed to read auth file: read fifo: not a regular file"},
        {{"-auth", "."}, "Failed to read auth file: read .: not a regular file"},
        {{"-enroll", csr, "-idevid", "zero.crt", "-idevidKey", "k"},
         "Failed to read IDevId certificate file: read zero.crt: not a regular file"},
        {{"-enroll", csr, "-idevid", cert, "-idevidKey", "fifo"},
         "Failed to read IDevId key file: read fifo: not a regular file"},
#endif
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo((work_ / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", work_ / "zero.crt");
#endif
    for (const auto& c : cases) {
        const ProcessResult result = runBounded(c.args);
        EXPECT_EQ(result.exitStatus, 1) << c.message;
        EXPECT_TRUE(result.err.ends_with(" " + c.message + "\n")) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_TRUE(server().requests().empty());

    // A file of exactly the bound is read whole.
    std::string padded = pki("device.pem");
    padded.resize(kMaxReadFileSize, '\n');
    const ProcessResult atTheBound = runBounded({"-auth", file("padded.crt", padded).string()});
    EXPECT_EQ(atTheBound.exitStatus, 0) << atTheBound.err;
    EXPECT_EQ(atTheBound.out.rfind("Common Name: panel-0001\n", 0), 0u) << atTheBound.out;
}

// "NAME=" and count references to ref.
std::string referencing(const std::string& name, const std::string& ref, int count) {
    std::string line = name + "=";
    for (int i = 0; i < count; ++i) line += "$" + ref;
    return line + "\n";
}

TEST_F(InputFiles, AnEnvironmentFileThatExpandsBeyondTheBoundIsIgnoredAsMalformed) {
    // Four lines that hold 69,904 bytes of values; each further reference to
    // L3 adds 65,536. With the server's lines, 14 more stay within 1 MiB, 15 do not.
    std::string levels = "L0=" + std::string(16, 'v') + "\n";
    for (int level = 1; level <= 3; ++level) {
        levels += referencing("L" + std::to_string(level), "L" + std::to_string(level - 1), 16);
    }
    // The server's address comes only from the file.
    const std::string serverLines = "SERVER_HOST=127.0.0.1\nSSL_CERT_FILE=\"" + pkiPath("ca.pem") + "\"\n";
    env_["SERVER_HOST"] = std::nullopt;
    env_["SSL_CERT_FILE"] = std::nullopt;
    const std::string csr = file("a.csr", pki("device.csr")).string();
    struct Case {
        const char* what;
        std::string text;
        bool taken;
    };
    const Case cases[] = {
        {"just within the bound", serverLines + levels + referencing("L4", "L3", 14), true},
        {"just beyond the bound", serverLines + levels + referencing("L4", "L3", 15), false},
        // Each line names the one before 100 times: without a bound, 10^200 bytes.
        {"explosive",
         [&] {
             std::string text = serverLines + "E0=" + std::string(100, 'e') + "\n";
             for (int i = 1; i <= 100; ++i)
                 text += referencing("E" + std::to_string(i), "E" + std::to_string(i - 1), 100);
             return text;
         }(),
         false},
    };
    for (const auto& c : cases) {
        file(".env", c.text);
        server().clearRequests();
        const ProcessResult result = runBounded({"-genIdevId", csr});
        if (c.taken) {
            EXPECT_EQ(result.exitStatus, 0) << c.what << "\n" << result.err;
            EXPECT_EQ(server().requests().size(), 1u) << c.what;
        } else {
            // Without the file's host the call goes nowhere.
            EXPECT_EQ(result.exitStatus, 1) << c.what << "\n" << result.err;
            EXPECT_TRUE(contains(result.err, "Failed to generate IDevId certificate: ")) << c.what << "\n"
                                                                                         << result.err;
            EXPECT_TRUE(server().requests().empty()) << c.what;
        }
    }
}

}  // namespace
}  // namespace certkeep
