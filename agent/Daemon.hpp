#pragma once
// The monitoring daemon: a pass at once and then 5 seconds after the end of
// each pass, until the HMI runtime is gone or a termination signal arrives.

#include <chrono>
#include <string>
#include <vector>

namespace certkeep {

inline constexpr std::chrono::seconds kPassInterval{5};

// Never returns: the process ends with status 0 once the tunnel program has
// been stopped (HMI runtime gone, or interrupt/termination signal), or with 1
// after a fatal error in a pass.
[[noreturn]] void runDaemon(const std::vector<std::string>& monitoredCerts, const std::string& stunnel,
                            const std::string& gwip);

}  // namespace certkeep
