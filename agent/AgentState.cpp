/*
 * Rewrites status.json from the shared AgentFields. Each public entry takes lock_ and then calls
 * writeStatusFile, which logs any failure of replaceStatusFile. replaceStatusFile reads the old
 * file only to judge and log it. It then builds a fresh Status from fields_ and the given code and
 * writes it through platform::atomicWrite with public read access. While QS_server_status_var is
 * false, the three certificate states are written as kCertUnknown.
 */
#include "AgentState.hpp"

#include <system_error>

#include "FileIo.hpp"
#include "Format.hpp"
#include "Log.hpp"
#include "StatusDecision.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kInvalidStatusFile = "Invalid status.json, recreating: %v";
constexpr std::string_view kFailedStatusWrite = "Failed to write status file: %v";

// If symlink_status fails, the error_code overload yields a status that is not a link, so a path
// that cannot be examined counts as no link.
bool isLink(const std::filesystem::path& path) {
    std::error_code failed;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, failed));
}

}  // namespace

// The row order here is the key order in the written JSON.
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

MaybeError AgentState::updateStatusJSON(StatusCode certStatus) {
    const std::lock_guard<std::mutex> hold(lock_);
    return writeStatusFile(certStatus);
}

PassDecision AgentState::publishPass(unsigned validKinds, bool hasController, bool pingSucceeded) {
    const std::lock_guard<std::mutex> hold(lock_);
    const PassDecision decision = decidePass(validKinds, fields_, hasController, pingSucceeded);
    // A decision without a code leaves the file as it is, but it is still returned to the caller.
    if (decision.code) writeStatusFile(*decision.code);
    return decision;
}

void AgentState::publishTunnelEvent(TunnelEvent event) {
    const std::lock_guard<std::mutex> hold(lock_);
    writeStatusFile(statusCodeOf(event));
}

void AgentState::publishServerUnreachable() {
    const std::lock_guard<std::mutex> hold(lock_);
    // The flag drops before the write, so this very write already shows 255 for all three
    // certificate states.
    fields_.QS_server_status_var = false;
    writeStatusFile(kStatusUnreachable);
}

MaybeError AgentState::writeStatusFile(StatusCode certStatus) {
    MaybeError failure = replaceStatusFile(certStatus);
    if (failure) logPrintf(kFailedStatusWrite, {*failure});
    return failure;
}

MaybeError AgentState::replaceStatusFile(StatusCode certStatus) {
    platform::ReadFailure readFailure = platform::ReadFailure::None;
    // The old content is never merged into the new one: it is read only to log if it is broken,
    // and a valid old file is simply overwritten.
    const Expected<std::string> previous = readWholeFile(statusFile_, &readFailure);
    switch (readFailure) {
    case platform::ReadFailure::None:
        if (auto decoded = decodeRecord<Status>(*previous); !decoded) logPrintf(kInvalidStatusFile, {decoded.error()});
        break;
    case platform::ReadFailure::Missing: break;
    // A pipe, a device or an oversized file cannot hold a status: it is replaced like invalid content.
    case platform::ReadFailure::NotRegular:
    case platform::ReadFailure::TooLarge: logPrintf(kInvalidStatusFile, {previous.error()}); break;
    case platform::ReadFailure::Other:
        // A link that cannot be read through (a loop, a target this user may
        // not read) would stop every write for good: it is replaced like the rest.
        if (!isLink(statusFile_)) return previous.error();
        logPrintf(kInvalidStatusFile, {previous.error()});
        break;
    }
    Status status;
    const bool reachable = fields_.QS_server_status_var;
    status.cert_status = shownStatus(certStatus, fields_);
    status.dev_verified = fields_.Device_verified;
    status.app_cert_status = reachable ? fields_.App_cert_status_var : kCertUnknown;
    status.sw_cert_status = reachable ? fields_.Sw_cert_status_var : kCertUnknown;
    status.server_cert_status = reachable ? fields_.Server_cert_status_var : kCertUnknown;
    status.qs_server_status = reachable;
    // rename_ is the replace step given at construction, platform::renameReplacing by default.
    return platform::atomicWrite(statusFile_, encodeStatus(status), platform::FileAccess::PublicRead, rename_);
}

AgentState& agentState() {
    // A function-local static is created once, on first call, even when several threads call at
    // the same time.
    static AgentState state;
    return state;
}

}  // namespace certkeep
