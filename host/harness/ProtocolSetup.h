#pragma once
// The host's part of bringing one protocol up, in the order the protocol
// needs it: the device services handed over (Control code 6), the status
// words when there are any (code 4), the configuration for a model family,
// Start. The panel host program, the tests and the benchmarks all set up a
// protocol this way.

#include <cstdint>
#include <string>

#include "boundary/DeviceServices.h"
#include "boundary/IProtocol.h"

namespace tavo::harness {

// The configuration text that selects a model family.
std::string ConfigurationText(const std::string& model);

// False with a one-line reason in `error` at the first step the protocol
// refuses; it is then not started. `statusWords`, when given, are the nine
// words handed over with Control code 4.
bool StartProtocol(IProtocol& protocol, DeviceServices& device, const std::string& model, std::string& error,
                   std::int32_t* statusWords = nullptr);

}  // namespace tavo::harness
