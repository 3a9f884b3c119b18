#pragma once
// The console an engineer types into: the host's own commands (get, set,
// watch, types, models, model, save, help) in front of the plug-in's service
// console, which answers every other command word through its
// ConsoleCommand slot, unchanged.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CommandExamples.h"
#include "CommandReport.h"
#include "Watch.h"
#include "boundary/IProtocol.h"

namespace tavo::sim {
class SimulatedPanel;
}  // namespace tavo::sim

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
    // The simulated panel that save writes out (null: save is refused).
    void SetPanel(sim::SimulatedPanel* panel) { panel_ = panel; }

private:
    using Words = std::vector<std::string_view>;
    struct Command {
        std::string_view name;
        const char* help;  // "name arguments - what it does"
        void (HostConsole::*run)(const std::string& line, const Words& words);
    };
    static std::span<const Command> Commands();

    void Help(const std::string& line, const Words& words);
    void HelpOn(const std::string& line, std::string_view name);
    void Get(const std::string& line, const Words& words);
    void Set(const std::string& line, const Words& words);
    void Watch(const std::string& line, const Words& words);
    void Types(const std::string& line, const Words& words);
    void Models(const std::string& line, const Words& words);
    void SwitchModel(const std::string& line, const Words& words);
    void Save(const std::string& line, const Words& words);

    void Report(const CommandReport& report) const;
    // Says so when the plug-in's answer filled the output buffer, and by how
    // much it was cut where the host can tell (a read of a known tag).
    void NoteCut(const std::vector<std::string_view>& words, CommandReport& report);
    void Refuse(const std::string& line, const std::string& reason) const;
    // The plug-in console's answer to a line, and whether it knew the command word.
    bool AskPlugin(const std::string& line, std::string& answer);

    IProtocol& protocol_;
    std::string model_;
    OutputMode mode_;
    std::vector<char> output_;
    WatchInput* watchInput_ = nullptr;
    sim::SimulatedPanel* panel_ = nullptr;
    bool watching_ = false;
};

}  // namespace tavo::host
