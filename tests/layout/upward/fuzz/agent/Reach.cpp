// Fixture for the include-direction test: a fuzz target of the agent
// reaching into the plug-in.
#include "sysvars/Protocol_TAVO.h"
