#pragma once
// The framework's service console: the generic commands every protocol
// answers (help, info, xml, read, write, lasterror, getmaxtm, deletetags).
// It drives the protocol only through its own operations, so a derived
// protocol's overrides (tag creation, the read/write pipeline, the error
// state) take effect here as they do for the host.

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

class ProtocolBase;

// The words of a command line: split at every single blank, each trimmed
// of blanks and tabs, empty words kept. A null line is an empty one.
std::vector<std::string> ConsoleWords(const char* line);

// True when the command word is one of the console's (whatever the outcome,
// which is answered as text); false leaves the output untouched. Every
// answer ends with a zero inside the buffer; a size of 0 writes nothing.
bool RunServiceConsole(ProtocolBase& protocol, const char* line, char* output, std::int32_t size);

// A command that ran out of memory: records the failure (code 0) and answers
// its text, like every other command error; returns true.
bool AnswerAllocationFailure(ProtocolBase& protocol, char* output, std::int32_t size) noexcept;

}  // namespace tavo
