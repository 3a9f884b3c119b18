#pragma once
// The one place that decides the status code: from the outcome of a daemon
// pass, from the tunnel's events, and from the state at the time of writing.

#include "AgentState.hpp"
#include "StatusCode.hpp"

namespace certkeep {

// What a pass concludes from the kinds found valid (a mask of kind bits), the
// state and the ping; pingSucceeded is not looked at without a controller.
PassDecision decidePass(unsigned validKinds, const AgentFields& fields, bool hasController, bool pingSucceeded);

StatusCode statusCodeOf(TunnelEvent event);

// The code the file shows for a decided one: 1 while the server is unreachable.
StatusCode shownStatus(StatusCode decided, const AgentFields& fields);

}  // namespace certkeep
