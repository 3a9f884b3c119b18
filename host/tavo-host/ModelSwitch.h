#pragma once
// Switching a running protocol over to another model family, as the runtime
// does when a project names another panel: Stop, Configure, Start.

#include <string>

#include "boundary/IProtocol.h"

namespace tavo::host {

// False with a one-line reason in `error`; the protocol is started again
// also when the new configuration was refused.
bool SwitchModel(IProtocol& protocol, const std::string& model, std::string& error);

}  // namespace tavo::host
