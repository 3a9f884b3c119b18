#pragma once
// Interrupt and termination requests to the agent (on a console: Ctrl-C,
// Ctrl-Break, closing the console, logging off, shutting down).

namespace certkeep::platform {

// Call before the first thread starts, so that only the waiting thread takes
// the requests; later requests while one is pending are merged into it.
void prepareTerminationSignals();

// Blocks until the first request arrives.
void waitForTerminationSignal();

}  // namespace certkeep::platform
