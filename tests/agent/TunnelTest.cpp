// The tunnel supervision with the real stunnel and with stand-in programs
// that end by themselves.

#include <gtest/gtest.h>

#include <unistd.h>

#include "AgentTest.hpp"
#include "Tunnel.hpp"

namespace certkeep {
namespace {

// Runs startStunnel against the real program or against shell scripts named through STUNNEL_EXE,
// capturing stderr to read the supervisor's log and the program's copied output.
class Tunnel : public testing::AgentTest {
protected:
    void SetUp() override {
        // The server is marked reachable by default, so a tunnel failure writes
        // kStatusTunnelFailed. The unreachable case below sets the flag back to false.
        state_.change([](AgentFields& f) { f.QS_server_status_var = true; });
    }

    // Starts the program, waits until its supervisor and copiers are done and
    // returns what reached standard error.
    std::string runToEnd(const std::string& config, const std::shared_ptr<OneShotSignal>& quit) {
        // The capture is made before the start so all copied output lands in its file. It is read
        // before it goes out of scope.
        testing::StderrCapture err;
        startStunnel(config, quit, state_)->waitUntilOutputCopied();
        return err.text();
    }
};

TEST_F(Tunnel, RealStunnelRunsUntilTheStopSignalKillsIt) {
    const int port = testing::freeLocalPort();
    // stunnel is configured to listen on the port just found free.
    const auto config = stunnelConfig(port);
    const testing::ScopedEnv program("STUNNEL_EXE", STUNNEL_PROGRAM);
    auto quit = std::make_shared<OneShotSignal>();

    testing::StderrCapture capture;
    auto run = startStunnel(config.string(), quit, state_);
    // Its own log, copied; it is written once the tunnel listens.
    const bool configured =
        testing::eventually([&] { return capture.text().find("Configuration successful") != std::string::npos; });
    const bool listening = testing::eventually([&] { return testing::acceptsConnections(port); });
    // raise() gives true here because nothing raised the signal before.
    EXPECT_TRUE(quit->raise());
    run->waitUntilOutputCopied();
    // Stopping the capture before reading fixes the text the checks look at.
    capture.stop();
    const std::string err = capture.text();

    EXPECT_TRUE(configured) << err;
    EXPECT_TRUE(listening) << err;
    EXPECT_NE(err.find(" stunnel started with config: " + config.string() + "\n"), std::string::npos) << err;
    // A tunnel ended by the stop signal logs no exit line and writes no status file.
    EXPECT_EQ(err.find("stunnel process exited"), std::string::npos) << err;
    EXPECT_TRUE(testing::eventually([&] { return !testing::acceptsConnections(port); }));
    EXPECT_FALSE(std::filesystem::exists(state_.statusFile()));
}

TEST_F(Tunnel, AProgramThatEndsByItselfIsReportedAndRaisesTheStopSignal) {
    struct Case {
        std::string exitStatus;
        std::string logLine;
        bool statusWritten;
    };
    const Case cases[] = {
        {"1", "stunnel process exited with error: exit status 1\n", true},
        {"0", "stunnel process exited successfully\n", false},
    };
    for (const auto& c : cases) {
        // Removing the status file lets the second case check that nothing was written.
        std::filesystem::remove(state_.statusFile());
        // The script prints its arguments on standard output and a line with a tab and CRLF on
        // standard error. Both must appear unchanged in the captured stderr.
        const auto standIn = testing::writeScript(
            work_ / "stunnel-stand-in",
            "printf 'out: %s\\n' \"$@\"\nprintf 'err\\tline\\r\\n' >&2\nexit " + c.exitStatus + "\n");
        const testing::ScopedEnv program("STUNNEL_EXE", standIn.c_str());
        auto quit = std::make_shared<OneShotSignal>();
        const std::string err = runToEnd("my tunnel.conf", quit);

        // A program that ends by itself raises the stop signal whatever its exit status.
        EXPECT_TRUE(quit->raised());
        EXPECT_NE(err.find("out: my tunnel.conf\n"), std::string::npos) << err;  // one argument, unchanged
        EXPECT_NE(err.find("err\tline\r\n"), std::string::npos) << err;
        EXPECT_NE(err.find(" " + c.logLine), std::string::npos) << err;
        // Only a non-zero exit status writes the status file.
        ASSERT_EQ(std::filesystem::exists(state_.statusFile()), c.statusWritten);
        if (c.statusWritten) {
            EXPECT_EQ(statusJson()["cert_status"], kStatusTunnelFailed);
        }
    }
}

TEST_F(Tunnel, FailureWhileTheServerIsUnreachableShowsCodeOne) {
    state_.change([](AgentFields& f) { f.QS_server_status_var = false; });
    const auto standIn = testing::writeScript(work_ / "failing", "exit 3\n");
    const testing::ScopedEnv program("STUNNEL_EXE", standIn.c_str());
    const std::string err = runToEnd("x.conf", std::make_shared<OneShotSignal>());
    EXPECT_NE(err.find("stunnel process exited with error: exit status 3"), std::string::npos);
    // With the server unreachable, a tunnel failure writes code 1 and an app_cert_status of 255.
    EXPECT_EQ(statusJson()["cert_status"], 1);
    EXPECT_EQ(statusJson()["app_cert_status"], 255);
}

TEST_F(Tunnel, AStopSignalRaisedBeforeTheEndKillsWithoutAnExitLine) {
    const auto standIn = testing::writeScript(work_ / "slow", "exec sleep 60\n");
    const testing::ScopedEnv program("STUNNEL_EXE", standIn.c_str());
    auto quit = std::make_shared<OneShotSignal>();
    // Raising before the start makes the supervisor kill the program at once, so no exit line is
    // logged.
    quit->raise();
    const std::string err = runToEnd("x.conf", quit);
    EXPECT_EQ(err.find("exited"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(state_.statusFile()));
}

// Whatever the program started, in its group or in a session of its own,
// ends with it when the stop signal is raised, also after the program itself
// has gone into the background (exit 0, the rest runs on).
TEST_F(Tunnel, TheStopSignalEndsEveryProcessTheProgramStarted) {
    // With "wait" the script stays alive until it is killed. With "exit 0" it ends while both
    // sleeps run on, and the distinct durations 604 and 605 tell the two apart.
    for (const char* programEnd : {"wait", "exit 0"}) {
        for (const char* file : {"child.pid", "detached.pid"}) std::filesystem::remove(work_ / file);
        const auto standIn = testing::writeScript(
            work_ / "tree", "cd '" + work_.path().string() +
                                "'\nsleep 604 &\necho $! > child.pid\nsetsid sleep 605 </dev/null &\n"
                                "echo $! > detached.pid\n" +
                                programEnd + "\n");
        const testing::ScopedEnv program("STUNNEL_EXE", standIn.c_str());
        auto quit = std::make_shared<OneShotSignal>();
        testing::StderrCapture capture;
        auto run = startStunnel("x.conf", quit, state_);
        const pid_t child = testing::pidWrittenTo(work_ / "child.pid");
        const pid_t detached = testing::pidWrittenTo(work_ / "detached.pid");
        // The signal must be raised only after setsid has run, so the test covers a process in a
        // session of its own.
        EXPECT_TRUE(testing::eventually([&] { return getsid(detached) == detached; }));  // once setsid has run
        quit->raise();
        run->waitUntilOutputCopied();
        capture.stop();

        EXPECT_GT(child, 0) << programEnd;
        EXPECT_GT(detached, 0) << programEnd;
        for (const pid_t pid : {child, detached}) {
            EXPECT_TRUE(testing::eventually([&] { return testing::processGone(pid); }))
                << programEnd << " left " << pid;
        }
        // Even after the script exits 0, ending by the stop signal logs no exit line.
        EXPECT_EQ(capture.text().find("exited"), std::string::npos) << capture.text();
    }
}

// As stunnel does without "foreground = yes": the program forks a copy into a
// session of its own and exits 0. The tunnel runs until that copy ends.
TEST_F(Tunnel, AProgramThatGoesIntoTheBackgroundRunsUntilItsLastProcessEnds) {
    // The detached copy checks for the file "stop" every 0.05 s and ends once it exists.
    const auto standIn = testing::writeScript(
        work_ / "detaching", "cd '" + work_.path().string() +
                                 "'\nsetsid sh -c 'echo $$ > detached.pid; while [ ! -e stop ]; do sleep 0.05; done' "
                                 "</dev/null &\nexit 0\n");
    const testing::ScopedEnv program("STUNNEL_EXE", standIn.c_str());
    auto quit = std::make_shared<OneShotSignal>();
    testing::StderrCapture capture;
    auto run = startStunnel("x.conf", quit, state_);
    const pid_t detached = testing::pidWrittenTo(work_ / "detached.pid");
    const std::string notice =
        " stunnel went into the background; it is still supervised, but its configuration should say foreground = "
        "yes\n";
    const bool noticed = testing::eventually([&] { return capture.text().find(notice) != std::string::npos; });
    // The stop signal is still down after the script's exit 0, because the detached copy is still
    // supervised.
    const bool runningAfterTheProgramEnded = !quit->raised();

    testing::writeFile(work_ / "stop", "");  // the background copy ends by itself
    run->waitUntilOutputCopied();
    capture.stop();
    const std::string err = capture.text();
    EXPECT_GT(detached, 0) << err;
    EXPECT_TRUE(noticed) << err;
    EXPECT_TRUE(runningAfterTheProgramEnded);
    EXPECT_TRUE(quit->raised());
    // find equal to rfind means the notice appears exactly once.
    EXPECT_EQ(err.find(notice), err.rfind(notice)) << err;  // once
    EXPECT_NE(err.find(" stunnel process exited successfully\n"), std::string::npos) << err;
}

TEST_F(Tunnel, AProgramThatCannotStartEndsTheAgentWithCodeEight) {
    // With STUNNEL_EXE unset and PATH holding only the empty work folder, looking up "stunnel"
    // fails.
    const testing::ScopedEnv noProgram("STUNNEL_EXE", nullptr);
    const testing::ScopedEnv emptyPath("PATH", work_.path().c_str());
    // EXPECT_EXIT runs the call in a child process. The status file it writes is still visible to
    // this process afterwards.
    EXPECT_EXIT(startStunnel("x.conf", std::make_shared<OneShotSignal>(), state_), ::testing::ExitedWithCode(1),
                "Failed to start stunnel: exec: \"stunnel\": executable file not found in \\$PATH\n");
    EXPECT_EQ(statusJson()["cert_status"], kStatusStartFailed);

    // A path that does not exist fails at the exec step, and the message names that path.
    const testing::ScopedEnv missing("STUNNEL_EXE", (work_ / "none").c_str());
    EXPECT_EXIT(startStunnel("x.conf", std::make_shared<OneShotSignal>(), state_), ::testing::ExitedWithCode(1),
                "Failed to start stunnel: fork/exec .*/none: No such file or directory\n");
}

}  // namespace
}  // namespace certkeep
