// certkeep: obtains, enrols and monitors the panel's certificates.

#include "agent_main.hpp"

int main(int argc, char** argv) { return certkeep::runAgent(argc, argv); }
