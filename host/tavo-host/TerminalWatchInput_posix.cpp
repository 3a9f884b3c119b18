#include "TerminalWatchInput.h"

#include <editline/readline.h>

#include <cstdio>
#include <cstdlib>

namespace tavo::host {

namespace {

constexpr const char* kWatchPromptSuffix = " (watching, Ctrl-C ends)> ";

// libedit's line handler is a plain function: the input that installed it.
TerminalWatchInput* active = nullptr;

// Clears the terminal line that shows the prompt and the half-typed line.
void ClearShownLine() {
    std::fputs("\r\x1b[K", stdout);
    std::fflush(stdout);
}

}  // namespace

TerminalWatchInput::TerminalWatchInput(std::function<std::string()> prompt,
                                       std::function<bool(const std::string&)> runLine)
    : prompt_(std::move(prompt)), runLine_(std::move(runLine)) {}

void TerminalWatchInput::Begin() {
    ended_ = false;
    quitRequested_ = false;
    active = this;
    shownPrompt_ = prompt_() + kWatchPromptSuffix;
    rl_callback_handler_install(shownPrompt_.c_str(), &TerminalWatchInput::TakeLine);
}

bool TerminalWatchInput::Watching() { return active != nullptr; }

int TerminalWatchInput::Descriptor() const { return fileno(rl_instream != nullptr ? rl_instream : stdin); }

void TerminalWatchInput::Readable() { rl_callback_read_char(); }

void TerminalWatchInput::TakeLine(char* line) {
    TerminalWatchInput* self = active;
    if (line == nullptr) {  // Ctrl-D
        self->ended_ = true;
        return;
    }
    if (line[0] != '\0') {
        add_history(line);
    }
    const bool goOn = self->runLine_(line);
    std::free(line);
    if (!goOn) {
        self->ended_ = true;
        self->quitRequested_ = true;
        return;
    }
    // libedit leaves callback mode for the line's handler (it would read the
    // next line whole); installed again, it reads key by key under the prompt.
    rl_callback_handler_install(self->shownPrompt_.c_str(), &TerminalWatchInput::TakeLine);
}

void TerminalWatchInput::End(bool interrupted) {
    // The half-typed line is dropped, as Ctrl-C does at the prompt.
    rl_replace_line("", 0);
    if (interrupted) {
        std::fputs("^C\n", stdout);
    } else if (!quitRequested_) {
        std::fputc('\n', stdout);  // Ctrl-D leaves the cursor after the prompt
    }
    rl_callback_handler_remove();
    std::fflush(stdout);
    active = nullptr;
}

void TerminalWatchInput::BeforeOutput() { ClearShownLine(); }

// libedit draws the prompt and the line afresh from the cursor, now at the
// start of the line after the output.
void TerminalWatchInput::AfterOutput() { rl_forced_update_display(); }

}  // namespace tavo::host
