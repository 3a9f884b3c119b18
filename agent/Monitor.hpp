#pragma once
// One pass of the monitoring daemon and the tunnel it keeps running or
// stopped. The outside world (the HMI runtime, the server, ping, the tunnel
// program) is reached through hooks, so that passes can run against stand-ins.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AgentState.hpp"
#include "Error.hpp"
#include "OneShotSignal.hpp"
#include "StatusDecision.hpp"
#include "Tunnel.hpp"

namespace certkeep {

struct DaemonSettings {
    std::vector<std::string> monitoredCerts;
    std::string stunnel;
    std::string gwip;  // empty: no controller to ping
};

struct PassHooks {
    std::function<bool()> hmiRunning;
    std::function<bool(const std::string&)> checkCert;
    std::function<void()> verifyDevice;
    std::function<MaybeError(const std::string&)> ping;
    std::function<void()> saveAppCert;
    std::function<std::shared_ptr<TunnelRun>(const std::string& config, std::shared_ptr<OneShotSignal> quit)>
        startTunnel;
};

// The real surroundings, with the state used for the certificate checks.
PassHooks realPassHooks(AgentState& state);

class Monitor {
public:
    Monitor(DaemonSettings settings, PassHooks hooks, AgentState& state);

    // One pass. False when the HMI runtime is gone; the tunnel has then been stopped.
    bool runPass();

    // Raises the tunnel's stop signal if a tunnel runs.
    void stopTunnel();
    // Stops the tunnel, waits until it has been killed, and starts none afterwards.
    void shutDown();

    bool tunnelRunning() const;

private:
    void keepTunnel(bool wanted);

    DaemonSettings settings_;
    PassHooks hooks_;
    AgentState& state_;
    mutable std::mutex tunnelLock_;
    std::shared_ptr<OneShotSignal> quitStunnel_;  // null until the first start
    std::shared_ptr<TunnelRun> tunnelRun_;
    bool shuttingDown_ = false;
};

}  // namespace certkeep
