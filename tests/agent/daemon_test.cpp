// The monitoring daemon as users run it: the built certkeep with the
// certificate-server stand-in, the real ping to 127.0.0.1, the real stunnel,
// and a process named HMI.exe standing in for the HMI runtime. Each run
// lasts one or two passes.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "agent_test.hpp"

namespace certkeep {
namespace {

using testing::BackgroundProcess;
using testing::contains;
using testing::ProcessResult;

// Gone, or ended and waiting to be collected by a parent that is gone too.
bool processGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

class Daemon : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        std::filesystem::create_symlink(SLEEP_PROGRAM, work_ / "HMI.exe");
    }

    void startHmiRuntime() { hmi_ = std::make_unique<BackgroundProcess>((work_ / "HMI.exe").string(), std::vector<std::string>{"60"}); }

    std::unique_ptr<BackgroundProcess> startDaemon(const std::vector<std::string>& args) {
        return startCertkeep(args, work_ / "daemon.err");
    }
    std::string daemonLog() { return testing::readFile(work_ / "daemon.err"); }

    // A tunnel program that ignores the request to terminate; its process id, once it runs.
    void useStubbornTunnel() {
        testing::writeScript(work_ / "tunnel", "trap '' TERM\necho $$ > tunnel.pid\nexec sleep 60\n");
        env_["STUNNEL_EXE"] = (work_ / "tunnel").string();
    }
    pid_t stubbornTunnelPid() {
        EXPECT_TRUE(testing::eventually([&] { return !testing::readFile(work_ / "tunnel.pid").empty(); }))
            << daemonLog();
        const std::string pid = testing::readFile(work_ / "tunnel.pid");
        return pid.empty() ? -1 : std::stoi(pid);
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
    const pid_t tunnel = stubbornTunnelPid();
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

TEST_F(Daemon, TheTunnelNeverOutlivesTheAgentEvenWhenTheAgentIsKilled) {
    startHmiRuntime();
    useStubbornTunnel();
    auto daemon = startDaemon({"-monitoredCerts", "none.pem", "-stunnel", "t.conf"});
    const pid_t tunnel = stubbornTunnelPid();
    ASSERT_GT(tunnel, 0);
    // In a process group of its own, which signals to the agent's group do not reach.
    EXPECT_EQ(getpgid(tunnel), tunnel);
    EXPECT_NE(getpgid(tunnel), getpgid(daemon->pid()));

    daemon->sendSignal(SIGKILL);
    EXPECT_EQ(daemon->waitForExit(), -1);
    EXPECT_TRUE(testing::eventually([&] { return processGone(tunnel); }));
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

}  // namespace
}  // namespace certkeep
