#pragma once
// Feeding command lines to the host console (the host commands and the
// protocol's service console behind them) and showing the
// answers, from a list, from a stream or from an interactive terminal.

#include <cstdio>
#include <string>
#include <vector>

#include "HostConsole.h"

namespace tavo::host {

class ConsoleRunner {
public:
    explicit ConsoleRunner(HostConsole& console);

    // Each line in turn; false when any was not recognised.
    bool RunLines(const std::vector<std::string>& lines);
    // Lines until the end of the stream or quit; false when any was not recognised.
    bool RunStream(std::FILE* input);
    // Line editing and history on the terminal, until Ctrl-D or quit; the
    // prompt names the configured model.
    void RunInteractive();

private:
    enum class Outcome { Skipped, Done, NotRecognised, Quit };
    Outcome Run(const std::string& line);

    HostConsole& console_;
};

}  // namespace tavo::host
