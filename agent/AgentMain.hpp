#pragma once
// Start-up of the agent: environment file, flags, and the chosen command.

namespace certkeep {

// Returns the exit status: 0 after a command, no command or help; 2 after a
// command-line error. Fatal errors inside commands end the process with 1.
int runAgent(int argc, char** argv);

}  // namespace certkeep
