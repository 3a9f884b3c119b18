/*
 * Turns a pass's findings and the tunnel's events into status codes through two ordered tables.
 * The first decision row whose test holds gives the code and whether the tunnel should run. Each
 * tunnel event maps to its own code.
 */
#include "StatusDecision.hpp"

#include <array>

#include "CertStatus.hpp"

namespace certkeep {
namespace {

// True only when every bit of bits is set in mask, so a pair check fails if either kind is
// missing.
bool hasBits(unsigned mask, unsigned bits) { return (mask & bits) == bits; }

struct DecisionRow {
    bool (*applies)(unsigned validKinds, const AgentFields& fields);
    StatusCode code;
    bool tunnelWanted;
};

// After a successful ping, the first row that applies decides.
constexpr std::array kDecisionRows{
    DecisionRow{[](unsigned kinds, const AgentFields&) { return hasBits(kinds, kAppCertBit | kCustomerCertBit); },
                kStatusAppAndCustomerValid, true},
    DecisionRow{[](unsigned kinds, const AgentFields& f) {
                    // The application pair is tested first and needs no server answer. The gateway
                    // pair counts only while QS_server_status_var is set. With all three kinds
                    // valid, the code is 3.
                    return f.QS_server_status_var && hasBits(kinds, kGatewayCertBit | kCustomerCertBit);
                },
                kStatusGatewayAndCustomerValid, true},
    DecisionRow{[](unsigned, const AgentFields& f) {
                    return f.QS_server_status_var &&
                           (f.Sw_cert_status_var == kCertRevoked || f.Server_cert_status_var == kCertRevoked);
                },
                kStatusCertificateRevoked, false},
    DecisionRow{[](unsigned, const AgentFields& f) { return f.QS_server_status_var; }, kStatusCertificatesNotValid,
                false},
    DecisionRow{[](unsigned, const AgentFields&) { return true; }, kStatusUnreachable, false},
};

struct TunnelRow {
    TunnelEvent event;
    StatusCode code;
};
constexpr std::array kTunnelRows{
    TunnelRow{TunnelEvent::StderrPipeFailed, kStatusStderrPipeFailed},
    TunnelRow{TunnelEvent::StdoutPipeFailed, kStatusStdoutPipeFailed},
    TunnelRow{TunnelEvent::StartFailed, kStatusStartFailed},
    TunnelRow{TunnelEvent::KillFailed, kStatusKillFailed},
    TunnelRow{TunnelEvent::EndedWithError, kStatusTunnelFailed},
};

}  // namespace

PassDecision decidePass(unsigned validKinds, const AgentFields& fields, bool hasController, bool pingSucceeded) {
    // Without a controller, no code is written and the tunnel still runs. A failed ping writes 1
    // but keeps the tunnel wanted.
    if (!hasController) return {std::nullopt, true};
    if (!pingSucceeded) return {kStatusUnreachable, true};
    for (const auto& row : kDecisionRows) {
        if (row.applies(validKinds, fields)) return {row.code, row.tunnelWanted};
    }
    return {kStatusUnreachable, false};
}

StatusCode statusCodeOf(TunnelEvent event) {
    for (const auto& row : kTunnelRows) {
        if (row.event == event) return row.code;
    }
    // An event missing from kTunnelRows is reported as a tunnel failure.
    return kStatusTunnelFailed;
}

StatusCode shownStatus(StatusCode decided, const AgentFields& fields) {
    // Example: a decided 2 is written as 1 while QS_server_status_var is false.
    return fields.QS_server_status_var ? decided : kStatusUnreachable;
}

}  // namespace certkeep
