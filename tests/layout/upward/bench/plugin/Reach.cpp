// Fixture for the include-direction test: a benchmark of the loaded library
// reaching into the framework.
#include "framework/ProtocolBase.h"
