/*
 * Tests how AgentState writes the status file. They cover the exact JSON layout for a status code
 * and the state's fields, and the replacement of unreadable or invalid earlier content. They also
 * check which failures leave the old file in place and are returned, and that links at the file or
 * at its temporary name are replaced rather than followed. The write helper captures standard
 * error around one updateStatusJSON call, so each test can check both the file and the log. An
 * empty MaybeError means success.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "AgentTest.hpp"
#include "FileIo.hpp"

namespace certkeep {
namespace {

using testing::contains;

class StatusFile : public testing::AgentTest {
protected:
    const std::filesystem::path& statusPath() const { return state_.statusFile(); }

    // Writes with the state given and returns what was logged.
    std::string write(AgentState& state, std::int64_t code, MaybeError* result = nullptr) {
        ::testing::internal::CaptureStderr();
        MaybeError outcome = state.updateStatusJSON(static_cast<StatusCode>(code));
        const std::string logged = ::testing::internal::GetCapturedStderr();
        if (result != nullptr) *result = outcome;
        return logged;
    }
};

TEST_F(StatusFile, CreatesTheFileWithTheExactLayout) {
    AgentState state(statusPath());
    state.change([](AgentFields& f) {
        f.QS_server_status_var = true;
        f.App_cert_status_var = kCertValid;
        f.Sw_cert_status_var = kCertRevoked;
        f.Device_verified = "panel \"7\"";
    });
    MaybeError result;
    EXPECT_EQ(write(state, 3, &result), "");
    EXPECT_FALSE(result.has_value());
    // Certificate statuses appear as numbers (valid 1, revoked 2, unset 0), and the quotes in the
    // device name are escaped.
    EXPECT_EQ(testing::readFile(statusPath()),
              "{\n"
              "  \"cert_status\": 3,\n"
              "  \"dev_verified\": \"panel \\\"7\\\"\",\n"
              "  \"app_cert_status\": 1,\n"
              "  \"sw_cert_status\": 2,\n"
              "  \"server_cert_status\": 0,\n"
              "  \"qs_server_status\": true\n"
              "}");
    // The write stages its content under the .tmp name, and that name must be gone once the write
    // succeeds.
    EXPECT_FALSE(std::filesystem::exists(statusPath().string() + ".tmp"));
}

TEST_F(StatusFile, UnreachableServerShowsCodeOneAndUnknownCertificates) {
    AgentState state(statusPath());
    state.change([](AgentFields& f) {
        f.Server_cert_status_var = kCertRevoked;
        f.Device_verified = "panel-0001";
    });
    // Code 10 overrides the fields set above: cert_status shows 1, and every certificate status
    // shows 255, even the revoked server one.
    write(state, 10);
    EXPECT_EQ(testing::readFile(statusPath()),
              "{\n"
              "  \"cert_status\": 1,\n"
              "  \"dev_verified\": \"panel-0001\",\n"
              "  \"app_cert_status\": 255,\n"
              "  \"sw_cert_status\": 255,\n"
              "  \"server_cert_status\": 255,\n"
              "  \"qs_server_status\": false\n"
              "}");
}

TEST_F(StatusFile, InvalidPreviousContentIsLoggedAndReplaced) {
    // Three cases: content that is not an object, content cut off midway, and a field of the wrong
    // type. Each is logged with the decoder's message and replaced by a file that decodes as
    // Status.
    for (const char* previous : {"[]", "{\n  \"cert_status\": 3,\n  \"dev_ver", "{\"cert_status\":\"x\"}"}) {
        testing::writeFile(statusPath(), previous);
        AgentState state(statusPath());
        const std::string logged = write(state, 5);
        EXPECT_NE(logged.find("Invalid status.json, recreating: json: "), std::string::npos) << previous;
        EXPECT_TRUE(decodeRecord<Status>(testing::readFile(statusPath())).ok()) << previous;
    }
    // A valid file with other keys is replaced without a message.
    testing::writeFile(statusPath(), R"({"cert_status": 4, "old": true})");
    AgentState state(statusPath());
    EXPECT_EQ(write(state, 5), "");
    // The replacement is written from the state alone, so the old file's unknown key is dropped.
    EXPECT_EQ(testing::readFile(statusPath()).find("old"), std::string::npos);
}

// Passed to AgentState as its rename step, so that the final replacement fails.
MaybeError failingRename(const std::filesystem::path&, const std::filesystem::path&) { return Error("rename refused"); }

TEST_F(StatusFile, FailedWritesLeaveThePreviousFile) {
    const std::string previous = R"({"cert_status": 2})";
    testing::writeFile(statusPath(), previous);

    AgentState renameFails(statusPath(), failingRename);
    MaybeError result;
    EXPECT_TRUE(write(renameFails, 3, &result).ends_with(" Failed to write status file: rename refused\n"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->message(), "rename refused");
    // A failed rename leaves the previous file exactly as it was, and the error reaches both the
    // log and the caller.
    EXPECT_EQ(testing::readFile(statusPath()), previous);

    AgentState createFails(work_ / "gone" / "status.json");  // no such directory
    write(createFails, 3, &result);
    EXPECT_TRUE(result.has_value());
    // A missing parent directory makes the write fail, and the write does not create that
    // directory.
    EXPECT_FALSE(std::filesystem::exists(work_ / "gone"));
}

#ifndef _WIN32  // links on Windows need rights a test cannot assume
TEST_F(StatusFile, ALinkPlantedAtTheFileOrItsTemporaryNameIsReplacedNotFollowed) {
    testing::TempDir elsewhere;
    const auto victim = elsewhere / "victim";
    testing::writeFile(victim, "precious");
    // Both names point at a file elsewhere, so writing through either link would change that file.
    std::filesystem::create_symlink(victim, statusPath());
    std::filesystem::create_symlink(victim, statusPath().string() + ".tmp");
    state_.change([](AgentFields& f) { f.QS_server_status_var = true; });
    write(state_, 5);
    EXPECT_EQ(testing::readFile(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(statusPath()));
    // With QS_server_status_var set, code 5 shows as cert_status 5. The tests below leave it unset
    // and see 1.
    EXPECT_EQ(statusJson()["cert_status"], 5);
}

TEST_F(StatusFile, ALinkThatCannotBeReadThroughIsReplaced) {
    // The link names itself, so opening it fails. That failure is logged as invalid content, yet
    // the write still succeeds and leaves a regular file.
    std::filesystem::create_symlink("status.json", statusPath());  // names itself: a loop
    MaybeError result;
    const std::string logged = write(state_, 5, &result);
    EXPECT_TRUE(contains(logged, " Invalid status.json, recreating: open " + statusPath().string() + ": ")) << logged;
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(statusPath())));
    EXPECT_EQ(statusJson()["cert_status"], 1);
}
#endif

TEST_F(StatusFile, AnythingButABoundedRegularFileInItsPlaceIsReplacedOrTheFailureLogged) {
    // Each entry pairs the reason the log must end with and a way to plant that case.
    std::vector<std::pair<std::string, std::function<void()>>> replaced = {
        {"larger than 1048576 bytes",
         [&] { testing::writeFile(statusPath(), std::string(kMaxReadFileSize + 1, ' ')); }},
#ifndef _WIN32
        {"not a regular file", [&] { std::filesystem::create_symlink("/dev/zero", statusPath()); }},
#endif
    };
    for (const auto& [why, plant] : replaced) {
        // Clears what the previous round left, since that round's replacement is a regular file.
        std::filesystem::remove(statusPath());
        plant();
        MaybeError result;
        const std::string logged = write(state_, 5, &result);
        EXPECT_TRUE(
            logged.ends_with(" Invalid status.json, recreating: read " + statusPath().string() + ": " + why + "\n"))
            << logged;
        EXPECT_FALSE(result.has_value()) << why;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(statusPath()))) << why;
        EXPECT_EQ(statusJson()["cert_status"], 1) << why;
    }

    // A folder cannot be replaced by a file.
    std::filesystem::remove(statusPath());
    // A directory at the file's name cannot be replaced: the failure is logged and returned, and
    // the directory stays.
    std::filesystem::create_directory(statusPath());
    MaybeError result;
    EXPECT_TRUE(contains(write(state_, 3, &result), " Failed to write status file: "));
    EXPECT_TRUE(result.has_value());
    EXPECT_TRUE(std::filesystem::is_directory(statusPath()));
}

TEST_F(StatusFile, ConcurrentWritersNeverOverlap) {
    AgentState state(statusPath());
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        // Four threads write 25 times each with codes 2 to 5, and any returned error counts as a
        // failure.
        writers.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                state.change([&](AgentFields& f) {
                    f.QS_server_status_var = true;
                    f.App_cert_status_var = t;
                });
                if (state.updateStatusJSON(static_cast<StatusCode>(2 + t))) ++failures;
            }
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures.load(), 0);
    auto final = decodeRecord<Status>(testing::readFile(statusPath()));
    ASSERT_TRUE(final.ok());
    // The last file must still decode as one complete Status.
    EXPECT_TRUE(final->qs_server_status);
}

}  // namespace
}  // namespace certkeep
