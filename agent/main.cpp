// certkeep: obtains, enrols and monitors the panel's certificates.

#include "AgentMain.hpp"
#include "platform/Process.hpp"
#include "platform/ProcessLife.hpp"

int main(int argc, char** argv) {
    certkeep::platform::openMissingStandardStreams();  // before anything opens a file
    certkeep::platform::rememberCommandLine(argc, argv);
    certkeep::platform::useByteExactStandardStreams();
    return certkeep::runAgent(argc, argv);
}
