#include "CertStatus.hpp"

#include "FileIo.hpp"
#include "Log.hpp"
#include "ServerClient.hpp"
#include "WireRecords.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kCheckCertificate = "Check certificate ";
constexpr std::string_view kFailedReadCertificate = "Failed to read certificate file: %v";
constexpr std::string_view kFailedCheckStatus = "Failed to check certificate status: %v";
constexpr std::string_view kFailedParseResponse = "Failed to parse response: %v %v: %v";
constexpr std::string_view kInvalidCertificate = "Invalid certificate: %v";

struct StatusWord {
    std::string_view word;
    std::int64_t state;
};
constexpr std::array kStatusWords{StatusWord{"valid", kCertValid}, StatusWord{"revoked", kCertRevoked}};

std::int64_t stateOf(std::string_view certStatus) {
    for (const auto& row : kStatusWords) {
        if (row.word == certStatus) return row.state;
    }
    return kCertOther;
}

}  // namespace

const CertKind* certKindOf(std::string_view path) {
    for (const auto& kind : kCertKinds) {
        if (path.find(kind.fragment) != std::string_view::npos) return &kind;
    }
    return nullptr;
}

bool checkCertStatus(const std::string& certFile, AgentState& state) {
    logPrintln({kCheckCertificate, certFile});
    const auto content = readWholeFile(certFile);
    if (!content) {
        logPrintf(kFailedReadCertificate, {content.error()});
        return false;
    }
    const auto answer = callServer(ServerCall::CheckActiveStatus, encodeCompact(CertCheckRequest{*content}));
    if (!answer) {
        logPrintf(kFailedCheckStatus, {answer.error()});
        state.publishServerUnreachable();
        return false;
    }
    state.change([](AgentFields& f) { f.QS_server_status_var = true; });
    // A body cut short is reported with its cause in place of the decoding error.
    const auto response = answer->bodyError ? Expected<CertCheckResponse>(*answer->bodyError)
                                            : decodeRecord<CertCheckResponse>(answer->body);
    if (!response) {
        logPrintf(kFailedParseResponse, {answer->describe(), answer->body, response.error()});
        return false;
    }
    const std::int64_t judged = stateOf(response->certStatus);
    state.change([&](AgentFields& f) {
        // Every kind the path names takes the answer, not only the first one
        // that the pass examines it as (certKindOf): the state says what the
        // server last called a file of each kind, and this file is one of each.
        for (const auto& kind : kCertKinds) {
            if (certFile.find(kind.fragment) != std::string::npos) f.*kind.state = judged;
        }
    });
    if (judged == kCertValid) return true;
    logPrintf(kInvalidCertificate, {Braced{{response->certStatus}}});
    return false;
}

}  // namespace certkeep
