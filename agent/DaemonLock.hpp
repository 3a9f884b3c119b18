#pragma once
// One daemon per working folder: two would write the same status file and
// each start a tunnel. The daemon holds a lock on a file beside the status
// file for its whole life; the one-shot commands take none.

#include <string_view>

namespace certkeep {

inline constexpr std::string_view kDaemonLockFile = "certkeep.lock";

// Takes the lock or ends the process with one fatal log line: when another
// daemon holds it, or when it cannot be taken at all.
void holdDaemonLock();

}  // namespace certkeep
