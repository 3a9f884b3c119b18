#include "Daemon.hpp"

#include <thread>

#include "CertStatus.hpp"
#include "DaemonLock.hpp"
#include "Log.hpp"
#include "Monitor.hpp"
#include "platform/Process.hpp"
#include "platform/ProcessLife.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kStartedMonitoring = "Started monitoring certificates...";
constexpr std::string_view kMatchesNoKind =
    "Monitored path %q matches no certificate kind and is never checked: a monitored file's name must contain %s";

std::string bracketedList(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : " ") + items[i];
    return text + "]";
}

// The fragments that make a path a certificate kind, for the operator.
std::string kindFragments() {
    std::string text;
    for (std::size_t i = 0; i < kCertKinds.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == kCertKinds.size() ? " or " : ", ") + std::string(kCertKinds[i].fragment);
    }
    return text;
}

// A path without any kind's fragment is silently skipped by every pass, which
// an operator would not guess from the status file alone.
void reportPathsOfNoKind(const std::vector<std::string>& monitoredCerts) {
    for (const auto& path : monitoredCerts) {
        if (certKindOf(path) == nullptr) logPrintf(kMatchesNoKind, {path, kindFragments()});
    }
}

// Passes until the quit signal; the first one at once.
void monitoringLoop(Monitor& monitor, OneShotSignal& quit) {
    while (!quit.raised()) {
        if (!monitor.runPass()) platform::endProcess(0);
        if (quit.waitFor(kPassInterval)) break;
    }
    monitor.stopTunnel();
}

}  // namespace

void runDaemon(const std::vector<std::string>& monitoredCerts, const std::string& stunnel, const std::string& gwip) {
    holdDaemonLock();
    platform::adoptOrphanedTrees();  // before the first tunnel starts
    logPrintln({kStartedMonitoring, bracketedList(monitoredCerts), stunnel});
    reportPathsOfNoKind(monitoredCerts);
    platform::prepareTerminationSignals();  // before any thread starts

    AgentState& state = agentState();
    // Both live until the process ends; the loop may be inside a pass when a signal arrives.
    static Monitor monitor(DaemonSettings{monitoredCerts, stunnel, gwip}, realPassHooks(state), state);
    static OneShotSignal quit;
    std::thread([] { monitoringLoop(monitor, quit); }).detach();

    platform::waitForTerminationSignal();
    monitor.shutDown();
    quit.raise();
    platform::endProcess(0);
}

}  // namespace certkeep
