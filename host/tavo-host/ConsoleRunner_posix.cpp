// The interactive console on a POSIX terminal: libedit's line editing,
// history and Tab completion; Ctrl-C drops the line being typed.
#include "ConsoleRunner.h"

#include <editline/readline.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "HistoryFile.h"
#include "Interrupts.h"
#include "TerminalCompletion.h"
#include "TerminalWatchInput.h"

namespace tavo::host {

namespace {

// Lines kept between sessions (the history is stifled to them, and written whole).
constexpr int kHistoryLines = 1000;

// SIGINT is held back except while a key is awaited, so that a Ctrl-C can
// never land between the test of the flag and the wait for the next key
// (where the line editor's own signal hook would miss it until the next key).
const InterruptsHeldBack* heldBack = nullptr;

// libedit cannot empty its line from outside a key: Ctrl-C ends the line as
// Enter does, and the line that comes back is dropped.
constexpr int kEndOfLineKey = '\r';
bool lineDropped = false;

int ReadKey(std::FILE* stream) {
    const int descriptor = fileno(stream);
    for (;;) {
        // While a watch runs, its loop takes the Ctrl-C.
        if (!TerminalWatchInput::Watching() && TakeInterrupt()) {
            std::fputs("^C", stdout);
            std::fflush(stdout);
            lineDropped = true;
            return kEndOfLineKey;
        }
        const WaitResult waited = WaitForInput(descriptor, std::nullopt, *heldBack);
        if (waited == WaitResult::Failed) {
            return EOF;
        }
        if (waited == WaitResult::Readable) {
            unsigned char key = 0;
            const ssize_t got = read(descriptor, &key, 1);
            if (got == 1) {
                return key;
            }
            if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                return EOF;
            }
        }
    }
}

class InterruptHandling {
public:
    InterruptHandling() {
        heldBack = &held_;
        rl_catch_signals = 0;
        savedGetc_ = rl_getc_function;
        rl_getc_function = ReadKey;
    }
    ~InterruptHandling() {
        rl_getc_function = savedGetc_;
        heldBack = nullptr;
    }
    InterruptHandling(const InterruptHandling&) = delete;
    InterruptHandling& operator=(const InterruptHandling&) = delete;

private:
    InterruptCatcher catcher_;
    InterruptsHeldBack held_;
    int (*savedGetc_)(std::FILE*) = nullptr;
};

}  // namespace

bool StandardInputIsInteractive() { return isatty(STDIN_FILENO) != 0; }

void ConsoleRunner::RunInteractive() {
    InterruptHandling interrupts;
    const TerminalCompletion completion(console_, {kQuitWords.begin(), kQuitWords.end()});
    const auto prompt = [this] { return PromptName(); };
    TerminalWatchInput watchInput(prompt, [this](const std::string& line) { return Run(line) != Outcome::Quit; });
    console_.SetWatchInput(&watchInput);
    using_history();
    stifle_history(kHistoryLines);
    std::string historyError;
    const std::string historyFile = PrepareHistoryFile(historyError);
    if (historyFile.empty()) {
        std::fprintf(stderr, "tavo-host: history not kept: %s\n", historyError.c_str());
    } else if (read_history(historyFile.c_str()) != 0) {
        write_history(historyFile.c_str());  // made now: the first session starts it
    }
    for (;;) {
        DiscardInterrupts();  // a Ctrl-C while a command ran has nothing left to drop
        lineDropped = false;
        std::unique_ptr<char, decltype(&std::free)> line(readline((prompt() + std::string(kPromptEnd)).c_str()),
                                                         &std::free);
        if (line == nullptr) {  // Ctrl-D
            std::fputc('\n', stdout);
            break;
        }
        if (lineDropped) {
            continue;
        }
        if (!Trimmed(line.get()).empty()) {
            add_history(line.get());
            if (!historyFile.empty()) {
                // Written whole at every line, so that it is kept even when
                // the program is killed (libedit's append_history writes one
                // line too many in some versions).
                write_history(historyFile.c_str());
            }
        }
        if (Run(line.get()) == Outcome::Quit || watchInput.QuitRequested()) {
            break;
        }
    }
    console_.SetWatchInput(nullptr);
    clear_history();
}

}  // namespace tavo::host
