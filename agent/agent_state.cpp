/*
 * Writes the agent's status file from the shared AgentState under its lock. Each update reads the
 * old file only to report a broken one, then rebuilds every field from the in-memory state and
 * replaces the file atomically. agentState() holds the single shared AgentState that the free
 * updateStatusJSON forwards to.
 */
#include "agent_state.hpp"

#include "file_io.hpp"
#include "format.hpp"
#include "log.hpp"

namespace certkeep {
namespace {

// %v receives the decoding error; the file is then overwritten rather than repaired.
constexpr std::string_view kInvalidStatusFile = "Invalid status.json, recreating: %v";

}  // namespace

// The six JSON keys of the status file, bound to the Status members; the table is built once and
// returned as a span over it.
std::span<const FieldRef<Status>> Status::fields() {
    using R = Status;
    static const FieldRef<R> kTable[] = {
        {"cert_status", &R::cert_status},
        {"dev_verified", &R::dev_verified},
        {"app_cert_status", &R::app_cert_status},
        {"sw_cert_status", &R::sw_cert_status},
        {"server_cert_status", &R::server_cert_status},
        {"qs_server_status", &R::qs_server_status},
    };
    return kTable;
}

std::string encodeStatus(const Status& status) { return json_detail::dump(toJson(status), 2); }

MaybeError AgentState::updateStatusJSON(std::int64_t certStatus) {
    // The lock is held through the write too, so concurrent updates replace the file one after
    // another.
    const std::lock_guard<std::mutex> hold(lock_);
    FileFailure failure = FileFailure::None;
    const Expected<std::string> previous = readWholeFile(statusFile_, &failure);
    // A missing file is the first run and is not an error; any other read failure ends the update
    // before anything is written.
    if (!previous && failure != FileFailure::Missing) return previous.error();
    if (previous) {
        if (auto decoded = decodeRecord<Status>(*previous); !decoded) logPrintf(kInvalidStatusFile, {decoded.error()});
    }
    Status status;
    // When the server is unreachable, cert_status becomes kStatusServerUnreachable and the three
    // certificate statuses become kCertUnknown; dev_verified is copied in either case.
    const bool reachable = fields_.QS_server_status_var;
    status.cert_status = reachable ? certStatus : kStatusServerUnreachable;
    status.dev_verified = fields_.Device_verified;
    status.app_cert_status = reachable ? fields_.App_cert_status_var : kCertUnknown;
    status.sw_cert_status = reachable ? fields_.Sw_cert_status_var : kCertUnknown;
    status.server_cert_status = reachable ? fields_.Server_cert_status_var : kCertUnknown;
    status.qs_server_status = reachable;
    return platform::atomicWrite(statusFile_, encodeStatus(status), platform::FileAccess::Shared, rename_);
}

AgentState& agentState() {
    // Created on first use; C++ makes that first initialisation thread-safe.
    static AgentState state;
    return state;
}

MaybeError updateStatusJSON(std::int64_t certStatus) { return agentState().updateStatusJSON(certStatus); }

}  // namespace certkeep
