// The monitoring daemon as users run it: the built certkeep with the
// certificate-server stand-in, the real ping to 127.0.0.1, the real stunnel,
// and a process named HMI.exe standing in for the HMI runtime. Each run
// lasts one or two passes.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "AgentTest.hpp"

namespace certkeep {
namespace {

using testing::BackgroundProcess;
using testing::contains;
using testing::processGone;
using testing::ProcessResult;

class Daemon : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        std::filesystem::create_symlink(SLEEP_PROGRAM, work_ / "HMI.exe");
    }

    void startHmiRuntime() {
        hmi_ = std::make_unique<BackgroundProcess>((work_ / "HMI.exe").string(), std::vector<std::string>{"60"});
    }

    std::unique_ptr<BackgroundProcess> startDaemon(const std::vector<std::string>& args) {
        return startCertkeep(args, work_ / "daemon.err");
    }
    std::string daemonLog() { return testing::readFile(work_ / "daemon.err"); }

    // A tunnel program that ignores the request to terminate; its process id, once it runs.
    void useStubbornTunnel() {
        testing::writeScript(work_ / "tunnel", "trap '' TERM\necho $$ > tunnel.pid\nexec sleep 60\n");
        env_["STUNNEL_EXE"] = (work_ / "tunnel").string();
    }
    pid_t tunnelPid() { return testing::pidWrittenTo(work_ / "tunnel.pid"); }

    // A tunnel program that records each start in "tunnels", and the daemon
    // arguments that run it with no certificate to check.
    const std::vector<std::string> kCountingTunnelArgs{"-monitoredCerts", "none.pem", "-stunnel", "t.conf"};
    void useCountingTunnel() {
        testing::writeScript(work_ / "tunnel", "echo $$ >> tunnels\necho $$ > tunnel.pid\nexec sleep 60\n");
        env_["STUNNEL_EXE"] = (work_ / "tunnel").string();
    }

    // A tunnel program that starts a child in its group and one in a session
    // of its own, and waits for them.
    void useTunnelWithChildren() {
        testing::writeScript(work_ / "tunnel",
                             "sleep 601 &\necho $! > child.pid\nsetsid sleep 602 </dev/null &\necho $! > detached.pid\n"
                             "echo $$ > tunnel.pid\nwait\n");
        env_["STUNNEL_EXE"] = (work_ / "tunnel").string();
    }

    int countInLog(const std::string& line) {
        const std::string log = daemonLog();
        int count = 0;
        for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        return count;
    }
    std::string statusFile() { return testing::readFile(work_ / "status.json"); }

    std::unique_ptr<BackgroundProcess> hmi_;
};

TEST_F(Daemon, EndsAtOnceWithoutTheHmiRuntime) {
    const ProcessResult result = runCertkeep({"-monitoredCerts", "a.pem, b.pem", "-stunnel", "t.conf"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(contains(result.err, " Started monitoring certificates... [a.pem  b.pem] t.conf\n")) << result.err;
    EXPECT_TRUE(contains(result.err, " HMI PC Runtime is not running. Exiting application...\n")) << result.err;
}

TEST_F(Daemon, NamesEveryMonitoredPathThatMatchesNoCertificateKindAtStart) {
    const ProcessResult result =
        runCertkeep({"-monitoredCerts", "app.pem,/certs/app_cert.pem, sw.pem", "-stunnel", "t.conf"});
    EXPECT_EQ(result.exitStatus, 0);
    const std::string fragments =
        ": a monitored file's name must contain app_cert.pem, "
        "qTRN52_gateway_default_sw_app_key_cert.pem or "
        "customer-system-eval-sw_app_key_cert.pem\n";
    for (const char* path : {"\"app.pem\"", "\" sw.pem\""}) {
        EXPECT_TRUE(contains(result.err, std::string(" Monitored path ") + path +
                                             " matches no certificate kind and is never checked" + fragments))
            << result.err;
    }
    EXPECT_FALSE(contains(result.err, "app_cert.pem\" matches")) << result.err;
}

TEST_F(Daemon, KeepsTheTunnelWhileTheCertificatesAreValidAndKillsItOnTermination) {
    startHmiRuntime();
    // The stand-in server calls certificates of its application CA valid.
    testing::writeFile(work_ / "app_cert.pem", pki("app.pem"));
    testing::writeFile(work_ / "customer-system-eval-sw_app_key_cert.pem", pki("app.pem"));
    const int port = testing::freeLocalPort();
    stunnelConfig(port);
    env_["STUNNEL_EXE"] = STUNNEL_PROGRAM;
    // The saved application certificate is the monitored one.
    server().setAnswers({{"POST /api/AppCert/GetCerts", {{"body", {{{"appCert", pki("app.pem")}}}}}}});

    auto daemon = startDaemon({"-monitoredCerts", "app_cert.pem,customer-system-eval-sw_app_key_cert.pem", "-stunnel",
                               "tunnel.conf", "-gwip", "127.0.0.1"});
    // stunnel logs this once it listens.
    ASSERT_TRUE(testing::eventually([&] { return contains(daemonLog(), "Configuration successful"); })) << daemonLog();
    EXPECT_TRUE(testing::eventually([&] { return testing::acceptsConnections(port); }));
    EXPECT_EQ(statusFile(),
              "{\n  \"cert_status\": 3,\n  \"dev_verified\": \"\",\n  \"app_cert_status\": 1,\n"
              "  \"sw_cert_status\": 0,\n  \"server_cert_status\": 1,\n  \"qs_server_status\": true\n}");
    daemon->sendSignal(SIGTERM);
    EXPECT_EQ(daemon->waitForExit(), 0);
    EXPECT_TRUE(testing::eventually([&] { return !testing::acceptsConnections(port); }));

    const std::string log = daemonLog();
    for (const char* line : {" Check certificate  app_cert.pem\n", " Ping OK 127.0.0.1\n", " Starting stunnel...\n",
                             " stunnel started with config: tunnel.conf\n"}) {
        EXPECT_TRUE(contains(log, line)) << line << "\n" << log;
    }
    EXPECT_FALSE(contains(log, "stunnel process exited")) << log;
    EXPECT_FALSE(contains(log, "Removed stale")) << log;
    EXPECT_EQ(testing::readFile(work_ / "app_cert.pem"), pki("app.pem"));
}

TEST_F(Daemon, EndsWhenTheHmiRuntimeIsGoneAfterKillingTheTunnel) {
    startHmiRuntime();
    useStubbornTunnel();
    auto daemon = startDaemon({"-monitoredCerts", "none.pem", "-stunnel", "t.conf"});
    const pid_t tunnel = tunnelPid();
    ASSERT_GT(tunnel, 0);

    hmi_.reset();  // the HMI runtime ends; the next pass notices
    EXPECT_EQ(daemon->waitForExit(), 0);
    EXPECT_TRUE(testing::eventually([&] { return processGone(tunnel); }));
    const std::string log = daemonLog();
    EXPECT_TRUE(contains(log, " HMI PC Runtime is not running. Exiting application...\n")) << log;
    EXPECT_FALSE(contains(log, "stunnel process exited")) << log;
    // Without a controller address the passes write no status.
    EXPECT_FALSE(std::filesystem::exists(work_ / "status.json"));
}

TEST_F(Daemon, NoProcessOfTheTunnelOutlivesTheAgentHoweverTheAgentEnds) {
    startHmiRuntime();
    useTunnelWithChildren();
    struct Case {
        int signal;
        int exitStatus;
    };
    for (const Case c : {Case{SIGKILL, -1}, Case{SIGHUP, 0}, Case{SIGTERM, 0}}) {
        for (const char* file : {"tunnel.pid", "child.pid", "detached.pid"}) std::filesystem::remove(work_ / file);
        auto daemon = startDaemon({"-monitoredCerts", "none.pem", "-stunnel", "t.conf"});
        const pid_t tunnel = tunnelPid();
        const pid_t child = testing::pidWrittenTo(work_ / "child.pid");
        const pid_t detached = testing::pidWrittenTo(work_ / "detached.pid");
        ASSERT_GT(tunnel, 0) << daemonLog();
        ASSERT_GT(child, 0);
        ASSERT_GT(detached, 0);
        // In a process group of its own, which signals to the agent's group do not reach.
        EXPECT_EQ(getpgid(tunnel), tunnel);
        EXPECT_NE(getpgid(tunnel), getpgid(daemon->pid()));
        EXPECT_TRUE(testing::eventually([&] { return getsid(detached) == detached; }));  // once setsid has run

        daemon->sendSignal(c.signal);
        EXPECT_EQ(daemon->waitForExit(), c.exitStatus) << c.signal;
        for (const pid_t pid : {tunnel, child, detached}) {
            EXPECT_TRUE(testing::eventually([&] { return processGone(pid); })) << c.signal << " left " << pid;
        }
    }
}

TEST_F(Daemon, ATunnelThatGoesIntoTheBackgroundCountsAsRunningAndEndsWithTheAgent) {
    startHmiRuntime();
    // As stunnel does without "foreground = yes": a copy in a session of its own, the program exits 0.
    testing::writeScript(
        work_ / "tunnel",
        "setsid sh -c 'echo $$ > detached.pid; exec sleep 603' </dev/null >/dev/null 2>&1 &\nexit 0\n");
    env_["STUNNEL_EXE"] = (work_ / "tunnel").string();
    // The certificate cannot be read, which each pass logs; no controller, so the tunnel is wanted.
    const std::string passLine = " Check certificate  app_cert.pem\n";
    auto daemon = startDaemon({"-monitoredCerts", "app_cert.pem", "-stunnel", "t.conf"});
    const pid_t detached = testing::pidWrittenTo(work_ / "detached.pid");
    ASSERT_GT(detached, 0) << daemonLog();
    // Once the third pass has begun, the second has found the tunnel running.
    ASSERT_TRUE(testing::eventually([&] { return countInLog(passLine) >= 3; })) << daemonLog();

    daemon->sendSignal(SIGTERM);
    EXPECT_EQ(daemon->waitForExit(), 0);
    EXPECT_TRUE(testing::eventually([&] { return processGone(detached); }));
    const std::string log = daemonLog();
    EXPECT_EQ(countInLog(" Starting stunnel...\n"), 1) << log;
    EXPECT_EQ(countInLog(" stunnel went into the background; it is still supervised, but its configuration should "
                         "say foreground = yes\n"),
              1)
        << log;
    EXPECT_FALSE(contains(log, "stunnel process exited")) << log;
}

TEST_F(Daemon, EndsWithStatusOneWhenTheTunnelCannotStart) {
    startHmiRuntime();
    env_["STUNNEL_EXE"] = (work_ / "no-such-program").string();
    const ProcessResult result = runCertkeep({"-monitoredCerts", "a.pem", "-stunnel", "t.conf"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(contains(result.err, " Failed to start stunnel: fork/exec " + (work_ / "no-such-program").string() +
                                         ": No such file or directory\n"))
        << result.err;
    // Code 8, shown as 1 while the server has not been reached.
    EXPECT_TRUE(contains(statusFile(), "\"cert_status\": 1,")) << statusFile();
}

TEST_F(Daemon, APipeAtTheStatusFileOrADeviceAtACertificateDoesNotHoldUpThePass) {
    startHmiRuntime();
    ASSERT_EQ(mkfifo((work_ / "status.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", work_ / "app_cert.pem");
    // The status file is readable by the HMI side and no one else may write it, whatever the creation mask.
    const mode_t previousMask = ::umask(0);
    auto daemon = startDaemon({"-monitoredCerts", "app_cert.pem", "-stunnel", "t.conf", "-gwip", "127.0.0.1"});
    ::umask(previousMask);
    ASSERT_TRUE(testing::eventually([&] { return contains(daemonLog(), " Ping OK 127.0.0.1\n"); })) << daemonLog();
    ASSERT_TRUE(testing::eventually([&] {
        return std::filesystem::is_regular_file(std::filesystem::symlink_status(work_ / "status.json"));
    })) << daemonLog();
    EXPECT_TRUE(contains(statusFile(), "\"cert_status\": 1,")) << statusFile();
    EXPECT_EQ(std::filesystem::status(work_ / "status.json").permissions(), std::filesystem::perms(0644));
    daemon->sendSignal(SIGTERM);
    EXPECT_EQ(daemon->waitForExit(), 0);
    const std::string log = daemonLog();
    EXPECT_EQ(countInLog(" Failed to read certificate file: read app_cert.pem: not a regular file\n"), 1) << log;
    EXPECT_EQ(countInLog(" Invalid status.json, recreating: read ./status.json: not a regular file\n"), 1) << log;
}

TEST_F(Daemon, AFailedStatusWriteIsLoggedAndThePassGoesOn) {
    startHmiRuntime();
    useStubbornTunnel();
    std::filesystem::create_directory(work_ / "status.json");  // a file cannot replace it
    // Ping fails at once: the pass writes code 1 and the tunnel stays wanted.
    auto daemon = startDaemon({"-monitoredCerts", "none.pem", "-stunnel", "t.conf", "-gwip", "-V"});
    EXPECT_GT(tunnelPid(), 0);
    const std::string log = daemonLog();
    EXPECT_TRUE(contains(log, " Failed to write status file: rename ")) << log;
    EXPECT_TRUE(contains(log, ": Is a directory\n")) << log;
    EXPECT_TRUE(daemon->running());
}

TEST_F(Daemon, APingAddressThatPingWouldMisreadFailsThePingWithItsReason) {
    startHmiRuntime();
    useStubbornTunnel();
    auto daemon = startDaemon({"-monitoredCerts", "none.pem", "-stunnel", "t.conf", "-gwip", "-V"});
    EXPECT_GT(tunnelPid(), 0);  // a failed ping keeps the tunnel wanted
    const std::string log = daemonLog();
    EXPECT_EQ(countInLog(" Ping to failed: -V controller address \"-V\" is not a plain address or host name: it "
                         "starts with a dash or slash, which ping takes as an option\n"),
              1)
        << log;
    EXPECT_FALSE(contains(log, "Ping OK")) << log;
    EXPECT_TRUE(contains(statusFile(), "\"cert_status\": 1,")) << statusFile();
}

TEST_F(Daemon, OnlyOneDaemonRunsInAFolderAndTheLockEndsWithItsHolder) {
    startHmiRuntime();
    useCountingTunnel();
    const std::vector<std::string>& args = kCountingTunnelArgs;
    auto first = startDaemon(args);
    const pid_t tunnel = tunnelPid();
    ASSERT_GT(tunnel, 0);

    const ProcessResult second = runCertkeep(args);
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_EQ(
        second.err.substr(std::min<std::size_t>(second.err.size(), 20)),
        "Another certkeep daemon is already running in " + std::filesystem::canonical(work_.path()).string() + "\n");
    // The one-shot commands take no lock.
    const ProcessResult oneShot = runCertkeep({"-genIdevId", file("a.csr", pki("device.csr")).string()});
    EXPECT_EQ(oneShot.exitStatus, 0) << oneShot.err;
    EXPECT_TRUE(first->running());
    EXPECT_FALSE(processGone(tunnel));
    EXPECT_EQ(testing::readFile(work_ / "tunnels"), std::to_string(tunnel) + "\n");

    // A killed holder leaves no lock behind.
    first->sendSignal(SIGKILL);
    EXPECT_EQ(first->waitForExit(), -1);
    EXPECT_TRUE(testing::eventually([&] { return processGone(tunnel); }));
    hmi_.reset();
    const ProcessResult next = runCertkeep(args);
    EXPECT_EQ(next.exitStatus, 0);
    EXPECT_TRUE(contains(next.err, " HMI PC Runtime is not running. Exiting application...\n")) << next.err;
}

// The parent of a process, from /proc/<pid>/stat, or -1.
pid_t parentOf(pid_t pid) {
    const std::string stat = testing::readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    char state = 0;
    pid_t parent = -1;
    fields >> state >> parent;
    return parent;
}

TEST_F(Daemon, KillingTheTunnelKeeperAloneEndsTheWholeTunnelAndOneNewTunnelStarts) {
    startHmiRuntime();
    // A tunnel that records each start and starts a child in a session of its own.
    testing::writeScript(work_ / "tunnel",
                         "echo $$ >> tunnels\nsetsid sleep 604 </dev/null >/dev/null 2>&1 &\necho $! > detached.pid\n"
                         "echo $$ > tunnel.pid\nwait\n");
    env_["STUNNEL_EXE"] = (work_ / "tunnel").string();
    auto daemon = startDaemon({"-monitoredCerts", "none.pem", "-stunnel", "t.conf"});
    const pid_t tunnel = tunnelPid();
    const pid_t detached = testing::pidWrittenTo(work_ / "detached.pid");
    ASSERT_GT(tunnel, 0) << daemonLog();
    ASSERT_GT(detached, 0);
    EXPECT_TRUE(testing::eventually([&] { return getsid(detached) == detached; }));

    // The keeper stands between the agent and the tunnel, and says what it is.
    const pid_t keeper = parentOf(tunnel);
    ASSERT_GT(keeper, 0);
    EXPECT_NE(keeper, daemon->pid());
    EXPECT_EQ(parentOf(keeper), daemon->pid());
    EXPECT_EQ(testing::readFile("/proc/" + std::to_string(keeper) + "/comm"), "certkeep-keeper\n");
    const std::string commandLine = testing::readFile("/proc/" + std::to_string(keeper) + "/cmdline");
    EXPECT_EQ(commandLine.substr(0, commandLine.find('\0')), "certkeep-keeper");

    // Removed before the kill, so the file read next is the new tunnel's
    // (after the kill, the new tunnel may already have written it).
    std::filesystem::remove(work_ / "tunnel.pid");
    ASSERT_EQ(::kill(keeper, SIGKILL), 0);
    for (const pid_t pid : {tunnel, detached}) {
        EXPECT_TRUE(testing::eventually([&] { return processGone(pid); })) << "left " << pid << "\n" << daemonLog();
    }
    // The next pass starts one tunnel, alone.
    ASSERT_TRUE(testing::eventually([&] { return countInLog(" Starting stunnel...\n") == 2; })) << daemonLog();
    const pid_t second = tunnelPid();
    ASSERT_GT(second, 0) << daemonLog();
    EXPECT_TRUE(contains(daemonLog(), " stunnel process exited with error: signal: Killed\n")) << daemonLog();
    EXPECT_TRUE(daemon->running());

    daemon->sendSignal(SIGTERM);
    EXPECT_EQ(daemon->waitForExit(), 0);
    EXPECT_TRUE(testing::eventually([&] { return processGone(second); }));
    EXPECT_EQ(countInLog(" Starting stunnel...\n"), 2) << daemonLog();
}

TEST_F(Daemon, ADetachedTunnelKilledByASignalIsReportedLikeAForegroundOne) {
    startHmiRuntime();
    testing::writeScript(
        work_ / "tunnel",
        "setsid sh -c 'echo $$ > detached.pid; exec sleep 605' </dev/null >/dev/null 2>&1 &\nexit 0\n");
    env_["STUNNEL_EXE"] = (work_ / "tunnel").string();
    auto daemon = startDaemon({"-monitoredCerts", "none.pem", "-stunnel", "t.conf"});
    const pid_t detached = testing::pidWrittenTo(work_ / "detached.pid");
    ASSERT_GT(detached, 0) << daemonLog();
    ASSERT_TRUE(testing::eventually([&] { return contains(daemonLog(), "went into the background"); })) << daemonLog();
    ASSERT_EQ(::kill(detached, SIGKILL), 0);
    ASSERT_TRUE(testing::eventually([&] { return contains(daemonLog(), " stunnel process exited"); })) << daemonLog();
    EXPECT_TRUE(contains(daemonLog(), " stunnel process exited with error: signal: Killed\n")) << daemonLog();
    EXPECT_FALSE(contains(daemonLog(), "exited successfully")) << daemonLog();
    daemon->sendSignal(SIGTERM);
    EXPECT_EQ(daemon->waitForExit(), 0);
}

TEST_F(Daemon, ADeletedLockFileDoesNotLetASecondDaemonIn) {
    startHmiRuntime();
    useCountingTunnel();
    const std::vector<std::string>& args = kCountingTunnelArgs;
    auto first = startDaemon(args);
    const pid_t tunnel = tunnelPid();
    ASSERT_GT(tunnel, 0) << daemonLog();

    ASSERT_TRUE(std::filesystem::remove(work_ / "certkeep.lock"));
    const ProcessResult second = runCertkeep(args);
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_TRUE(contains(second.err, "Another certkeep daemon is already running in ")) << second.err;
    EXPECT_TRUE(first->running());
    EXPECT_EQ(testing::readFile(work_ / "tunnels"), std::to_string(tunnel) + "\n");
}

TEST_F(Daemon, ALockFileThatAnotherUserLeftIsReplaced) {
    // Run as a user that may not open the file (root opens any file) in a folder where it may replace it.
    std::vector<std::string> command{testing::certkeepProgram()};
    if (::geteuid() == 0) {
        if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is needed to run as another user";
        command.insert(command.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    }
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), command.begin() + 1, command.end());
        return testing::runProcess(command.front(), args, {work_.path(), env_});
    };
    std::filesystem::permissions(work_.path(), std::filesystem::perms::all);
    const ProcessResult probe = run({"-h"});
    if (probe.exitStatus != 0) GTEST_SKIP() << "certkeep does not run as user 65534 here: " << probe.err;
    testing::writeFile(work_ / "certkeep.lock", "");
    std::filesystem::permissions(work_ / "certkeep.lock", std::filesystem::perms::none);

    const ProcessResult result = run({"-monitoredCerts", "none.pem", "-stunnel", "t.conf"});
    // No HMI runtime: the daemon took the lock and ends at once.
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(contains(result.err, " HMI PC Runtime is not running. Exiting application...\n")) << result.err;
}

TEST_F(Daemon, ClosedStandardStreamsGetTheNullDevice) {
    // Started with its standard error closed, the daemon would otherwise take
    // descriptor 2 for its lock file and log into it.
    const ProcessResult result = testing::runProcess(
        "/bin/sh", {"-c", "exec \"$0\" -monitoredCerts none.pem -stunnel t.conf 2>&-", testing::certkeepProgram()},
        {work_.path(), env_});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(testing::readFile(work_ / "certkeep.lock"), "");
}

}  // namespace
}  // namespace certkeep
