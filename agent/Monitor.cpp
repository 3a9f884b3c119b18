/*
 * Runs one monitoring pass through a set of hooks and keeps the tunnel in the state that pass
 * decides. A pass checks the HMI runtime and each monitored certificate, calls verifyDevice and
 * saveAppCert when the shared state's server flag is set, pings the controller if one is
 * configured, and publishes the result to AgentState, whose decision says whether the tunnel is
 * wanted. The stop signal, run handle and shutdown flag share one mutex, so passes, stopTunnel and
 * shutDown may come from different threads, and once shutDown has run no tunnel is started again.
 */
#include "Monitor.hpp"

#include "CertStatus.hpp"
#include "ControllerPing.hpp"
#include "HmiRuntime.hpp"
#include "IdentityCommands.hpp"
#include "Log.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kHmiGone = "HMI PC Runtime is not running. Exiting application...";
constexpr std::string_view kPingFailed = "Ping to failed:";
constexpr std::string_view kPingOk = "Ping OK";
constexpr std::string_view kStartingStunnel = "Starting stunnel...";
constexpr std::string_view kStoppingStunnel = "Stopping stunnel...";

}  // namespace

// The two lambdas capture state by reference, so the AgentState must outlive the returned hooks.
PassHooks realPassHooks(AgentState& state) {
    return PassHooks{
        isHMIServerRunning,
        [&state](const std::string& path) { return checkCertStatus(path, state); },
        handleVerifyDevice,
        pingip,
        handleSaveAppCert,
        [&state](const std::string& config, std::shared_ptr<OneShotSignal> quit) {
            return startStunnel(config, std::move(quit), state);
        },
    };
}

Monitor::Monitor(DaemonSettings settings, PassHooks hooks, AgentState& state)
    : settings_(std::move(settings)), hooks_(std::move(hooks)), state_(state) {}

bool Monitor::runPass() {
    if (!hooks_.hmiRunning()) {
        logLine(kHmiGone);
        shutDown();
        return false;
    }

    unsigned validKinds = 0;
    for (const auto& path : settings_.monitoredCerts) {
        const CertKind* kind = certKindOf(path);
        if (kind == nullptr) continue;
        if (hooks_.checkCert(path)) {
            // Each path of a known kind sets or clears its kind's bit, so when several paths share
            // a kind the last one checked decides; paths of no known kind leave the bits alone.
            validKinds |= kind->bit;
        } else {
            validKinds &= ~kind->bit;
        }
    }

    if (state_.snapshot().QS_server_status_var) hooks_.verifyDevice();

    const bool hasController = !settings_.gwip.empty();
    const MaybeError pingFailure = hasController ? hooks_.ping(settings_.gwip) : std::nullopt;
    if (hasController && !pingFailure) logPrintln({kPingOk, settings_.gwip});
    const PassDecision decision = state_.publishPass(validKinds, hasController, !pingFailure);
    if (pingFailure) logPrintln({kPingFailed, settings_.gwip, *pingFailure});

    if (state_.snapshot().QS_server_status_var) hooks_.saveAppCert();

    keepTunnel(decision.tunnelWanted);
    return true;
}

void Monitor::keepTunnel(bool wanted) {
    const std::lock_guard<std::mutex> hold(tunnelLock_);
    // A tunnel counts as running while its stop signal is unraised; once the signal is raised here
    // or by stopTunnel or shutDown, the next pass that wants a tunnel starts a fresh one with a
    // new signal.
    const bool running = quitStunnel_ != nullptr && !quitStunnel_->raised();
    if (wanted && !running && !shuttingDown_) {
        logLine(kStartingStunnel);
        quitStunnel_ = std::make_shared<OneShotSignal>();
        tunnelRun_ = hooks_.startTunnel(settings_.stunnel, quitStunnel_);
    } else if (!wanted && running) {
        logLine(kStoppingStunnel);
        quitStunnel_->raise();
    }
}

void Monitor::stopTunnel() {
    const std::lock_guard<std::mutex> hold(tunnelLock_);
    if (quitStunnel_ != nullptr) quitStunnel_->raise();
}

void Monitor::shutDown() {
    std::shared_ptr<TunnelRun> run;
    {
        const std::lock_guard<std::mutex> hold(tunnelLock_);
        shuttingDown_ = true;
        if (quitStunnel_ != nullptr) quitStunnel_->raise();
        run = tunnelRun_;
    }
    // The wait happens after the lock is released, so tunnelRunning and keepTunnel callers are not
    // blocked while the tunnel ends.
    if (run != nullptr) run->waitUntilStopped();
}

bool Monitor::tunnelRunning() const {
    const std::lock_guard<std::mutex> hold(tunnelLock_);
    return quitStunnel_ != nullptr && !quitStunnel_->raised();
}

}  // namespace certkeep
