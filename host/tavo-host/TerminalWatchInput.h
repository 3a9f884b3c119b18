#pragma once
// The terminal while a watch runs: libedit in callback mode under its own
// prompt, so that lines typed meanwhile run as commands (a set shows up in
// the watch at once) and the watch's lines do not tear the half-typed line.

#include <functional>
#include <string>

#include "Watch.h"

namespace tavo::host {

class TerminalWatchInput final : public WatchInput {
public:
    // `runLine` runs one typed line and answers false when it asks to quit.
    TerminalWatchInput(std::function<std::string()> prompt, std::function<bool(const std::string&)> runLine);

    void Begin() override;
    int Descriptor() const override;
    void Readable() override;
    bool Ended() const override { return ended_; }
    void End(bool interrupted) override;
    void BeforeOutput() override;
    void AfterOutput() override;

    // A line typed during the last watch asked to leave the console.
    bool QuitRequested() const { return quitRequested_; }
    // A watch takes the terminal's keys now (and its Ctrl-C).
    static bool Watching();

private:
    static void TakeLine(char* line);

    std::function<std::string()> prompt_;
    std::function<bool(const std::string&)> runLine_;
    std::string shownPrompt_;
    bool ended_ = false;
    bool quitRequested_ = false;
};

}  // namespace tavo::host
