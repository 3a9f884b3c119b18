// The daemon's pass: which certificates it asks about, when it refreshes from
// the server, and how it keeps the tunnel (its decision table is in
// StatusDecisionTest.cpp).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "AgentTest.hpp"
#include "Monitor.hpp"

namespace certkeep {
namespace {

constexpr const char* kApp = "dir/app_cert.pem";
constexpr const char* kGateway = "qTRN52_gateway_default_sw_app_key_cert.pem";
constexpr const char* kCustomer = "certs/customer-system-eval-sw_app_key_cert.pem";

// Stand-ins for the surroundings, recording what the pass asked for.
class Pass : public testing::AgentTest {
protected:
    PassHooks hooks() {
        return PassHooks{
            [this] { return hmiRunning_; },
            [this](const std::string& path) {
                checked_.push_back(path);
                state_.change([&](AgentFields& f) { f.QS_server_status_var = serverReachable_; });
                return valid_.count(path) > 0;
            },
            [this] { ++verifications_; },
            [this](const std::string& ip) -> MaybeError {
                pinged_.push_back(ip);
                if (pingFails_) return Error("exit status 1: no reply");
                return std::nullopt;
            },
            [this] { ++saves_; },
            [this](const std::string& config, std::shared_ptr<OneShotSignal> quit) {
                startedWith_.push_back(config);
                quits_.push_back(quit);
                return std::make_shared<TunnelRun>();
            },
        };
    }

    Monitor monitor(std::vector<std::string> certs, std::string gwip = "127.0.0.1") {
        return Monitor(DaemonSettings{std::move(certs), "tunnel.conf", std::move(gwip)}, hooks(), state_);
    }

    int statusCode() { return statusJson()["cert_status"]; }

    bool hmiRunning_ = true;
    bool serverReachable_ = true;
    bool pingFails_ = false;
    std::set<std::string> valid_;
    std::vector<std::string> checked_;
    std::vector<std::string> pinged_;
    std::vector<std::string> startedWith_;
    std::vector<std::shared_ptr<OneShotSignal>> quits_;
    int verifications_ = 0;
    int saves_ = 0;
};

TEST_F(Pass, AsksAboutEachKnownKindInOrderAndTheLastOfAKindCounts) {
    valid_ = {kApp, kCustomer};
    Monitor m = monitor({"other.pem", kApp, "", kCustomer, " app_cert.pem"});
    ASSERT_TRUE(m.runPass());
    EXPECT_EQ(checked_, (std::vector<std::string>{kApp, kCustomer, " app_cert.pem"}));
    EXPECT_EQ(statusCode(), kStatusCertificatesNotValid);  // the later app path was not valid
    EXPECT_EQ(verifications_, 1);
    EXPECT_EQ(saves_, 1);
}

TEST_F(Pass, WithoutKnownCertificatesTheServerIsNotAskedAndCodeOneStopsTheTunnel) {
    Monitor m = monitor({"a.pem", "b.pem"});
    ASSERT_TRUE(m.runPass());
    EXPECT_TRUE(checked_.empty());
    EXPECT_EQ(verifications_, 0);
    EXPECT_EQ(saves_, 0);
    EXPECT_EQ(statusCode(), 1);
    EXPECT_TRUE(startedWith_.empty());
}

TEST_F(Pass, WithoutAControllerTheTunnelRunsAndNoStatusIsWritten) {
    Monitor m = monitor({"a.pem"}, "");
    ASSERT_TRUE(m.runPass());
    EXPECT_TRUE(pinged_.empty());
    EXPECT_FALSE(std::filesystem::exists(state_.statusFile()));
    EXPECT_EQ(startedWith_, std::vector<std::string>{"tunnel.conf"});
    EXPECT_TRUE(m.tunnelRunning());
}

TEST_F(Pass, KeepsOneTunnelAndRestartsItOnlyAfterItsStopSignal) {
    valid_ = {kApp, kCustomer};
    Monitor m = monitor({kApp, kCustomer});
    ASSERT_TRUE(m.runPass());
    ASSERT_TRUE(m.runPass());
    EXPECT_EQ(startedWith_.size(), 1u);  // still running: not started again
    EXPECT_EQ(statusCode(), kStatusAppAndCustomerValid);

    quits_.back()->raise();  // the program ended by itself
    ASSERT_TRUE(m.runPass());
    ASSERT_EQ(startedWith_.size(), 2u);
    EXPECT_NE(quits_[0], quits_[1]);  // a fresh stop signal for each start

    valid_.clear();  // certificates no longer valid: the tunnel is stopped
    ASSERT_TRUE(m.runPass());
    EXPECT_TRUE(quits_[1]->raised());
    EXPECT_FALSE(m.tunnelRunning());
    EXPECT_EQ(statusCode(), kStatusCertificatesNotValid);

    pingFails_ = true;  // the tunnel is wanted while the controller cannot be pinged
    ASSERT_TRUE(m.runPass());
    EXPECT_EQ(startedWith_.size(), 3u);
    EXPECT_EQ(statusCode(), 1);
}

TEST_F(Pass, EndsWhenTheHmiRuntimeIsGoneOnlyAfterTheTunnelStopped) {
    // A stand-in supervisor that takes a while to kill the program once its
    // signal is raised, so a pass that does not wait for it returns first.
    std::thread supervisor;
    std::atomic<bool> killed{false};
    auto run = std::make_shared<TunnelRun>();
    PassHooks h = hooks();
    h.startTunnel = [&](const std::string&, std::shared_ptr<OneShotSignal> quit) {
        supervisor = std::thread([quit, run, &killed] {
            quit->waitUntil([] { return false; });
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            killed = true;
            run->supervisorFinished();
        });
        return run;
    };
    Monitor m(DaemonSettings{{kApp}, "tunnel.conf", ""}, h, state_);
    ASSERT_TRUE(m.runPass());
    ASSERT_TRUE(m.tunnelRunning());

    hmiRunning_ = false;
    EXPECT_FALSE(m.runPass());
    EXPECT_TRUE(killed);  // the pass returned only once the tunnel was stopped
    supervisor.join();
    EXPECT_FALSE(m.tunnelRunning());
    EXPECT_EQ(checked_.size(), 1u);  // nothing else happens in the last pass

    hmiRunning_ = true;  // and no later pass starts a tunnel again
    ASSERT_TRUE(m.runPass());
    EXPECT_FALSE(m.tunnelRunning());
}

}  // namespace
}  // namespace certkeep
