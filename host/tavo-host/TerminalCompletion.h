#pragma once
// Tab completion on the terminal (LineCompletion.h) for as long as the
// object lives.

#include <string>
#include <vector>

#include "HostConsole.h"

namespace tavo::host {

class TerminalCompletion {
public:
    // `extraWords` are command words the console runner knows itself (quit).
    TerminalCompletion(HostConsole& console, const std::vector<std::string>& extraWords);
    ~TerminalCompletion();
    TerminalCompletion(const TerminalCompletion&) = delete;
    TerminalCompletion& operator=(const TerminalCompletion&) = delete;
};

}  // namespace tavo::host
