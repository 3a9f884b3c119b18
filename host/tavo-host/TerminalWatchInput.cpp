#include "TerminalWatchInput.h"

#include <readline/history.h>
#include <readline/readline.h>

#include <cstdio>
#include <cstdlib>

namespace tavo::host {

namespace {

constexpr const char* kWatchPromptSuffix = " (watching, Ctrl-C ends)> ";

// Readline's line handler is a plain function: the input that installed it.
TerminalWatchInput* active = nullptr;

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
    }
}

void TerminalWatchInput::End(bool interrupted) {
    // The half-typed line is dropped, as Ctrl-C does at the prompt.
    rl_replace_line("", 0);
    if (interrupted) {
        std::fputs("^C\n", stdout);
    } else if (quitRequested_) {
        rl_clear_visible_line();  // readline has shown the prompt again after the line
    } else {
        std::fputc('\n', stdout);  // Ctrl-D leaves the cursor after the prompt
    }
    rl_callback_handler_remove();
    std::fflush(stdout);
    active = nullptr;
}

void TerminalWatchInput::BeforeOutput() { rl_clear_visible_line(); }

void TerminalWatchInput::AfterOutput() {
    rl_on_new_line();
    rl_redisplay();
}

}  // namespace tavo::host
