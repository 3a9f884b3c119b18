// The monitoring daemon on Windows, run under Wine: the built certkeep.exe
// with the certificate-server stand-in, Wine's ping to 127.0.0.1, a program
// named HMI.exe standing in for the HMI runtime and a stand-in tunnel
// program. Wine's own tasklist prints nothing at all, so the HMI check would
// never see HMI.exe: a stand-in tasklist.exe that prints Windows' format lies
// in the daemon's working folder, which Windows searches before the system
// folder. certkeep itself still calls the system's "tasklist".
// Wine delivers no console control event (Ctrl-C, Ctrl-Break) to a process
// started without a terminal, even with a console allocated: the agent's
// answer to a termination request is proven by the POSIX daemon tests
// (SIGTERM), through the same wait the console handler ends.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "AgentTest.hpp"

namespace certkeep {
namespace {

using testing::BackgroundProcess;
using testing::contains;
using testing::ProcessResult;

bool processGone(unsigned long pid) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return true;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

class Daemon : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        std::filesystem::copy_file(TASKLIST_STAND_IN, work_ / "tasklist.exe");
        std::filesystem::copy_file(HMI_STAND_IN, work_ / "HMI.exe");
        env_["STUNNEL_EXE"] = TUNNEL_STAND_IN;
    }

    void startHmiRuntime() {
        hmi_ = std::make_unique<BackgroundProcess>((work_ / "HMI.exe").string(), std::vector<std::string>{});
    }
    std::unique_ptr<BackgroundProcess> startDaemon(const std::vector<std::string>& args) {
        return startCertkeep(args, work_ / "daemon.err");
    }
    std::string daemonLog() const { return testing::readFile(work_ / "daemon.err"); }

    // The process id that the stand-in tunnel (tunnel.pid) or its child (child.pid) wrote, once it runs.
    unsigned long pidIn(const char* file) const {
        EXPECT_TRUE(testing::eventually([&] { return std::filesystem::exists(work_ / file); })) << daemonLog();
        const std::string pid = testing::readFile(work_ / file);
        return pid.empty() ? 0 : std::stoul(pid);
    }
    unsigned long tunnelPid() const { return pidIn("tunnel.pid"); }

    std::unique_ptr<BackgroundProcess> hmi_;
};

TEST_F(Daemon, EndsAtOnceWithoutTheHmiRuntime) {
    const ProcessResult result = runCertkeep({"-monitoredCerts", "a.pem, b.pem", "-stunnel", "t.conf"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(contains(result.err, " HMI PC Runtime is not running. Exiting application...\n")) << result.err;
    EXPECT_FALSE(std::filesystem::exists(work_ / "tunnel.pid"));
}

TEST_F(Daemon, RunsTheTunnelWhileTheHmiRuntimeRunsAndEndsWithIt) {
    startHmiRuntime();
    // The stand-in server calls certificates of its application CA valid, so the tunnel may run.
    testing::writeFile(work_ / "app_cert.pem", pki("app.pem"));
    testing::writeFile(work_ / "customer-system-eval-sw_app_key_cert.pem", pki("app.pem"));
    server().setAnswers({{"POST /api/AppCert/GetCerts", {{"body", {{{"appCert", pki("app.pem")}}}}}}});
    auto daemon = startDaemon({"-monitoredCerts", "app_cert.pem,customer-system-eval-sw_app_key_cert.pem", "-stunnel",
                               "t.conf", "-gwip", "127.0.0.1"});
    const unsigned long tunnel = tunnelPid();
    ASSERT_NE(tunnel, 0u);
    EXPECT_FALSE(processGone(tunnel));
    EXPECT_EQ(testing::readFile(state_.statusFile()),
              "{\n  \"cert_status\": 3,\n  \"dev_verified\": \"\",\n  \"app_cert_status\": 1,\n"
              "  \"sw_cert_status\": 0,\n  \"server_cert_status\": 1,\n  \"qs_server_status\": true\n}");

    hmi_.reset();  // the HMI runtime ends; the next pass notices
    EXPECT_EQ(daemon->waitForExit(), 0);
    EXPECT_TRUE(testing::eventually([&] { return processGone(tunnel); }));
    const std::string log = daemonLog();
    for (const char* line : {" Ping OK 127.0.0.1\n", " stunnel started with config: t.conf\n",
                             " HMI PC Runtime is not running. Exiting application...\n"}) {
        EXPECT_TRUE(contains(log, line)) << line << "\n" << log;
    }
}

TEST_F(Daemon, NoProcessOfTheTunnelOutlivesTheAgentEvenWhenTheAgentIsKilled) {
    startHmiRuntime();
    auto daemon = startDaemon({"-monitoredCerts", "none.pem", "-stunnel", "t.conf"});
    const unsigned long tunnel = tunnelPid();
    const unsigned long child = pidIn("child.pid");
    ASSERT_NE(tunnel, 0u);
    ASSERT_NE(child, 0u);
    EXPECT_FALSE(processGone(child));
    daemon.reset();  // TerminateProcess: no handler of the agent runs
    for (const unsigned long pid : {tunnel, child}) {
        EXPECT_TRUE(testing::eventually([&] { return processGone(pid); })) << pid;
    }
}

TEST_F(Daemon, EndsWithStatusOneWhenTheTunnelCannotStart) {
    startHmiRuntime();
    env_["STUNNEL_EXE"] = (work_ / "no-such-program.exe").string();
    const ProcessResult result = runCertkeep({"-monitoredCerts", "a.pem", "-stunnel", "t.conf"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(contains(result.err, " Failed to start stunnel: ")) << result.err;
}

TEST_F(Daemon, OnlyOneDaemonRunsInAFolderAndTheLockEndsWithItsHolder) {
    startHmiRuntime();
    const std::vector<std::string> args{"-monitoredCerts", "none.pem", "-stunnel", "t.conf"};
    auto first = startDaemon(args);
    const unsigned long tunnel = tunnelPid();
    ASSERT_NE(tunnel, 0u);

    const ProcessResult second = runCertkeep(args);
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_TRUE(contains(second.err, " Another certkeep daemon is already running in ")) << second.err;
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    // The one-shot commands take no lock.
    const ProcessResult oneShot = runCertkeep({"-genIdevId", file("a.csr", pki("device.csr")).string()});
    EXPECT_EQ(oneShot.exitStatus, 0) << oneShot.err;
    EXPECT_TRUE(first->running());
    EXPECT_FALSE(processGone(tunnel));

    // A killed holder leaves no lock behind.
    first.reset();  // TerminateProcess
    EXPECT_TRUE(testing::eventually([&] { return processGone(tunnel); }));
    hmi_.reset();
    const ProcessResult next = runCertkeep(args);
    EXPECT_EQ(next.exitStatus, 0);
    EXPECT_TRUE(contains(next.err, " HMI PC Runtime is not running. Exiting application...\n")) << next.err;
}

}  // namespace
}  // namespace certkeep
