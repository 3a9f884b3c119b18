// Fixture for the include-direction test: a fuzz target of the plug-in may
// reach any of its folders.
#include "config/ConfigParser.h"
