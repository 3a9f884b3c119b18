#pragma once
// Fixture for the include-direction test: tags/ reaching up into sysvars/.
#include "sysvars/Below.h"
#include "support/WorkBuffer.h"
