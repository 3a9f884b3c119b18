/*
 * The four identity commands ignore their arguments and each end the agent through
 * fatalNotBuiltYet with a message naming the command.
 */
#include "identity_commands.hpp"
#include "not_built_yet.hpp"

namespace certkeep {

void handleGenIdevId(const std::string&) { fatalNotBuiltYet("the IDevID certificate command"); }
void handleAuthDevice(const std::string&) { fatalNotBuiltYet("device authentication"); }
void handleVerifyDevice() { fatalNotBuiltYet("the verified-device lookup"); }
void handleSaveAppCert() { fatalNotBuiltYet("saving the application certificate"); }

}  // namespace certkeep
