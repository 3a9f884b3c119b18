#pragma once
// The simulated panel's current state as a panel state file
// (PanelStateFile.h): the values that differ from a new panel's, the absent
// features, the sensors not ready and the services' settings, so that
// loading the file into a new panel gives the same state.

#include <string>

#include "SimulatedPanel.h"

namespace tavo::sim {

std::string PanelStateText(SimulatedPanel& panel);

// False with a one-line reason in `error`.
bool SavePanelStateFile(const std::string& path, SimulatedPanel& panel, std::string& error);

}  // namespace tavo::sim
