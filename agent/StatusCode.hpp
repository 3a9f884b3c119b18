#pragma once
// The overall codes of the status file ("cert_status") and the events that
// decide them. StatusDecision.hpp turns an event into a code; AgentState
// writes it.

#include <cstdint>
#include <optional>

namespace certkeep {

// Plain (unscoped) so that a code compares with the number the file holds.
enum StatusCode : std::int64_t {
    // The controller does not answer the ping, or the certificate server
    // cannot be reached; shown in place of every other code while the last
    // active-status call failed.
    kStatusUnreachable = 1,
    // The gateway software and customer system certificates were called valid in this pass.
    kStatusGatewayAndCustomerValid = 2,
    // The application and customer system certificates were called valid in this pass.
    kStatusAppAndCustomerValid = 3,
    // No valid pair, and the gateway or the customer certificate was last called revoked.
    kStatusCertificateRevoked = 4,
    // The server answered, but no valid pair and nothing revoked.
    kStatusCertificatesNotValid = 5,
    // The tunnel program's standard error could not be attached; the agent ends.
    kStatusStderrPipeFailed = 6,
    // The tunnel program's standard output could not be attached; the agent ends.
    kStatusStdoutPipeFailed = 7,
    // The tunnel program could not be started; the agent ends.
    kStatusStartFailed = 8,
    // The tunnel program could not be killed; the agent ends.
    kStatusKillFailed = 9,
    // The tunnel program ended with an error (a non-zero status or a signal).
    kStatusTunnelFailed = 10,
};

// What befell the tunnel program, as the supervisor reports it.
enum class TunnelEvent { StderrPipeFailed, StdoutPipeFailed, StartFailed, KillFailed, EndedWithError };

// What a pass concluded: the code to write (nothing: the file is left alone)
// and whether the tunnel should run.
struct PassDecision {
    std::optional<StatusCode> code;
    bool tunnelWanted = true;
};

}  // namespace certkeep
