#pragma once
// The console an engineer types into: the host's own commands (get, set,
// watch, types, models, model, help) in front of the plug-in's service
// console, which answers every other command word through its
// ConsoleCommand slot, unchanged.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CommandReport.h"
#include "Watch.h"
#include "boundary/IProtocol.h"

namespace tavo::host {

class HostConsole {
public:
    HostConsole(IProtocol& protocol, std::string model, OutputMode mode);

    // Runs one trimmed, non-empty command line and shows its answer; false
    // when neither the host nor the plug-in knows the command word.
    bool Execute(const std::string& line);

    const std::string& Model() const { return model_; }
    // The command words of the host and of the plug-in (from its help).
    std::vector<std::string> CommandNames();
    // Lines typed while a watch runs come from here (null: none).
    void SetWatchInput(WatchInput* input) { watchInput_ = input; }

private:
    using Words = std::vector<std::string_view>;
    struct Command {
        std::string_view name;
        const char* help;  // "name arguments - what it does"
        void (HostConsole::*run)(const std::string& line, const Words& words);
    };
    static std::span<const Command> Commands();

    void Help(const std::string& line, const Words& words);
    void Get(const std::string& line, const Words& words);
    void Set(const std::string& line, const Words& words);
    void Watch(const std::string& line, const Words& words);
    void Types(const std::string& line, const Words& words);
    void Models(const std::string& line, const Words& words);
    void SwitchModel(const std::string& line, const Words& words);

    void Report(const CommandReport& report) const;
    void Refuse(const std::string& line, const std::string& reason) const;
    // The plug-in console's answer to a line, and whether it knew the command word.
    bool AskPlugin(const std::string& line, std::string& answer);

    IProtocol& protocol_;
    std::string model_;
    OutputMode mode_;
    std::vector<char> output_;
    WatchInput* watchInput_ = nullptr;
    bool watching_ = false;
};

}  // namespace tavo::host
