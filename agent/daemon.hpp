#pragma once
// The monitoring daemon.

#include <string>
#include <vector>

namespace certkeep {

void runDaemon(const std::vector<std::string>& monitoredCerts, const std::string& stunnel, const std::string& gwip);

}  // namespace certkeep
