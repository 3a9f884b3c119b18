#pragma once
// Whether the gateway controller answers a ping, which the daemon asks every
// pass when it has the controller's address.

#include <string>

#include "Error.hpp"

namespace certkeep {

// One echo request to ip with a 2-second wait, through the system's ping
// program; the error holds the run error and ping's trimmed output. An ip
// that ping could take for an option or that holds blanks or control
// characters is never handed to it: the error says what is wrong with it.
MaybeError pingip(const std::string& ip);

}  // namespace certkeep
