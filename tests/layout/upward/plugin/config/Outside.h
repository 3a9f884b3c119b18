#pragma once
// Fixture for the include-direction test: a plug-in folder reaching outside
// plugin/, into the simulated panel.
#include "SimulatedPanel.h"
