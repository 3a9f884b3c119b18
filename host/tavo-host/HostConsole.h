#pragma once
// The console an engineer types into: the host's own commands (get, set,
// help) in front of the plug-in's service console, which answers every other
// command word through its ConsoleCommand slot, unchanged.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CommandReport.h"
#include "boundary/IProtocol.h"

namespace tavo::host {

class HostConsole {
public:
    HostConsole(IProtocol& protocol, std::string model, OutputMode mode);

    // Runs one trimmed, non-empty command line and shows its answer; false
    // when neither the host nor the plug-in knows the command word.
    bool Execute(const std::string& line);

    const std::string& Model() const { return model_; }

private:
    using Words = std::vector<std::string_view>;
    struct Command {
        std::string_view name;
        const char* help;  // "name arguments - what it does"
        CommandReport (HostConsole::*run)(std::string_view line, const Words& words);
    };
    static std::span<const Command> Commands();

    CommandReport Help(std::string_view line, const Words& words);
    CommandReport Get(std::string_view line, const Words& words);
    CommandReport Set(std::string_view line, const Words& words);

    // The plug-in console's answer to a line, and whether it knew the command word.
    bool AskPlugin(const std::string& line, std::string& answer);

    IProtocol& protocol_;
    std::string model_;
    OutputMode mode_;
    std::vector<char> output_;
};

}  // namespace tavo::host
