#pragma once
// The agent's process-wide state and the status file "./status.json" that
// publishes it for the HMI side. One lock guards the state and every write of
// the file, so writes never overlap and each sees a consistent state. This
// class is the file's one writer: the code comes from StatusDecision.hpp.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "Error.hpp"
#include "JsonRecord.hpp"
#include "StatusCode.hpp"
#include "platform/AtomicWrite.hpp"

namespace certkeep {

inline constexpr std::string_view kStatusFilePath = "./status.json";

// Certificate states as the server last called them.
inline constexpr std::int64_t kCertOther = 0;
inline constexpr std::int64_t kCertValid = 1;
inline constexpr std::int64_t kCertRevoked = 2;
// Shown for each certificate while the server cannot be reached.
inline constexpr std::int64_t kCertUnknown = 255;

struct AgentFields {
    bool QS_server_status_var = false;  // the server answered the last active-status call
    std::int64_t App_cert_status_var = kCertOther;
    std::int64_t Sw_cert_status_var = kCertOther;
    std::int64_t Server_cert_status_var = kCertOther;
    std::string Device_verified;
};

// The status file's content, keys in file order.
struct Status {
    static constexpr std::string_view kName = "Status";
    static std::span<const FieldRef<Status>> fields();
    std::int64_t cert_status = 0;
    std::string dev_verified;
    std::int64_t app_cert_status = 0;
    std::int64_t sw_cert_status = 0;
    std::int64_t server_cert_status = 0;
    bool qs_server_status = false;
};

// Two-blank indent, one key per line, no line end after the closing brace.
std::string encodeStatus(const Status& status);

class AgentState {
public:
    explicit AgentState(std::filesystem::path statusFile = std::filesystem::path(kStatusFilePath),
                        platform::RenameFile rename = platform::renameReplacing)
        : statusFile_(std::move(statusFile)), rename_(rename) {}

    // Runs change(fields) under the lock; change must not call back into this object.
    template <class Change>
    auto change(Change&& changeFields) {
        const std::lock_guard<std::mutex> hold(lock_);
        return changeFields(fields_);
    }

    AgentFields snapshot() const {
        const std::lock_guard<std::mutex> hold(lock_);
        return fields_;
    }

    // Rewrites the status file from the state with the given overall code (1
    // while the server is unreachable). A failure is logged and leaves the
    // previous file; callers may ignore the result.
    MaybeError updateStatusJSON(StatusCode certStatus);

    // Decides a pass's code from the state and writes it, in one hold of the lock.
    PassDecision publishPass(unsigned validKinds, bool hasController, bool pingSucceeded);
    // Writes the code of a tunnel event.
    void publishTunnelEvent(TunnelEvent event);
    // An active-status call failed in transport: the flag drops and code 1 is written.
    void publishServerUnreachable();

    const std::filesystem::path& statusFile() const { return statusFile_; }

private:
    // Both under lock_; the first logs a failure of the second.
    MaybeError writeStatusFile(StatusCode certStatus);
    MaybeError replaceStatusFile(StatusCode certStatus);

    mutable std::mutex lock_;
    AgentFields fields_;
    std::filesystem::path statusFile_;
    platform::RenameFile rename_;
};

// The state of this process, created at first use and kept until exit.
AgentState& agentState();

}  // namespace certkeep
