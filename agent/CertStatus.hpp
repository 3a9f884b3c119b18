#pragma once
// The server's judgement of the monitored certificates. A monitored path
// belongs to a kind when it contains the kind's file-name fragment.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "AgentState.hpp"

namespace certkeep {

struct CertKind {
    std::string_view fragment;
    unsigned bit;                      // in the pass mask of valid kinds
    std::int64_t AgentFields::*state;  // the server's last answer for the kind
};

inline constexpr unsigned kAppCertBit = 1;
inline constexpr unsigned kGatewayCertBit = 2;
inline constexpr unsigned kCustomerCertBit = 4;

inline constexpr std::array kCertKinds{
    CertKind{"app_cert.pem", kAppCertBit, &AgentFields::App_cert_status_var},
    CertKind{"qTRN52_gateway_default_sw_app_key_cert.pem", kGatewayCertBit, &AgentFields::Sw_cert_status_var},
    CertKind{"customer-system-eval-sw_app_key_cert.pem", kCustomerCertBit, &AgentFields::Server_cert_status_var},
};

// The kind a pass examines a path as: the first whose fragment the path
// contains, or null. The pass sets one bit per path, so that a later path of
// the same kind overrides an earlier one; checkCertStatus, by contrast,
// records the answer in every kind the path names (see there).
const CertKind* certKindOf(std::string_view path);

// Asks the server whether the certificate in certFile is active and records
// the answer in the state; true only for "valid". A failed call marks the
// server unreachable and writes status code 1.
bool checkCertStatus(const std::string& certFile, AgentState& state = agentState());

}  // namespace certkeep
