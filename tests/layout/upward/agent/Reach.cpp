// Fixture for the include-direction test: the agent reaching into the plug-in.
#include "boundary/IInterface.h"
