#pragma once
// Feeding command lines to the host console (the host commands and the
// protocol's service console behind them) and showing the
// answers, from a list, from a stream or from an interactive terminal.

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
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
    // prompt names the configured model. Platform halves:
    // ConsoleRunner_posix.cpp (libedit), ConsoleRunner_windows.cpp (the
    // Windows console's own line editing and history).
    void RunInteractive();

private:
    static constexpr std::array<std::string_view, 2> kQuitWords = {"quit", "exit"};
    static constexpr std::string_view kPromptEnd = "> ";
    static std::string_view Trimmed(std::string_view line);
    // The prompt's name of the console: the protocol and the configured model.
    std::string PromptName() const;

    enum class Outcome { Skipped, Done, NotRecognised, Quit };
    Outcome Run(const std::string& line);

    HostConsole& console_;
};

// Standard input is an interactive terminal or console (not a file or pipe).
bool StandardInputIsInteractive();

}  // namespace tavo::host
