#pragma once
// Configuring the protocol for a model family, as the runtime does when a
// project names another panel: the configuration text, and switching a
// running protocol over (Stop, Configure, Start).

#include <string>

#include "boundary/IProtocol.h"

namespace tavo::host {

std::string ConfigurationText(const std::string& model);

// False with a one-line reason in `error`; the protocol is started again
// also when the new configuration was refused.
bool SwitchModel(IProtocol& protocol, const std::string& model, std::string& error);

}  // namespace tavo::host
