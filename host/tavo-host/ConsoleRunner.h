#pragma once
// Feeding command lines to the protocol's service console and showing the
// answers, from a list, from a stream or from an interactive terminal.

#include <cstdio>
#include <string>
#include <vector>

#include "framework/IProtocol.h"

namespace tavo::host {

class ConsoleRunner {
public:
    explicit ConsoleRunner(IProtocol& protocol);

    // Each line in turn; false when any was not recognised.
    bool RunLines(const std::vector<std::string>& lines);
    // Lines until the end of the stream or quit; false when any was not recognised.
    bool RunStream(std::FILE* input);
    // Line editing and history on the terminal, until Ctrl-D or quit.
    void RunInteractive(const std::string& prompt);

private:
    enum class Outcome { Skipped, Done, NotRecognised, Quit };
    Outcome Run(const std::string& line);

    IProtocol& protocol_;
    std::vector<char> output_;
};

}  // namespace tavo::host
