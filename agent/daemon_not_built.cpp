/*
 * Asking for the monitoring daemon ends the agent with a fatal message.
 */
#include "daemon.hpp"
#include "not_built_yet.hpp"

namespace certkeep {

void runDaemon(const std::vector<std::string>&, const std::string&, const std::string&) {
    fatalNotBuiltYet("the monitoring daemon");
}

}  // namespace certkeep
