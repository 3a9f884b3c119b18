// certkeep: obtains, enrols and monitors the panel's certificates.

#include "agent_main.hpp"
#include "platform/standard_streams.hpp"

int main(int argc, char** argv) {
    certkeep::platform::useByteExactStandardStreams();
    return certkeep::runAgent(argc, argv);
}
