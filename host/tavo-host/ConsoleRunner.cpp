#include "ConsoleRunner.h"

#include <readline/history.h>
#include <readline/readline.h>

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "HistoryFile.h"
#include "Interrupts.h"
#include "TerminalCompletion.h"
#include "TerminalWatchInput.h"

namespace tavo::host {

namespace {

constexpr std::array<std::string_view, 2> kQuitWords = {"quit", "exit"};
// Lines kept between sessions.
constexpr int kHistoryLines = 1000;
constexpr const char* kNulInLine = "a line that holds a NUL byte was not run";

std::string_view Trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

// --- Ctrl-C on the interactive console drops the line being typed ------------

// SIGINT is held back except while a key is awaited, so that a Ctrl-C can
// never land between the test of the flag and the wait for the next key
// (where readline's own signal hook would miss it until the next key).
const InterruptsHeldBack* heldBack = nullptr;

void DropLine() {
    std::fputs("^C\n", stdout);
    rl_replace_line("", 0);
    rl_on_new_line();
    rl_redisplay();
}

int ReadKey(std::FILE* stream) {
    const int descriptor = fileno(stream);
    for (;;) {
        // While a watch runs, its loop takes the Ctrl-C.
        if (!RL_ISSTATE(RL_STATE_CALLBACK) && TakeInterrupt()) {
            DropLine();
        }
        pollfd terminal{descriptor, POLLIN, 0};
        const int ready = ppoll(&terminal, 1, nullptr, heldBack->Unblocked());
        if (ready < 0 && errno != EINTR) {
            return EOF;
        }
        if (ready > 0) {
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
        rl_getc_function = ReadKey;
    }
    ~InterruptHandling() {
        rl_getc_function = rl_getc;
        heldBack = nullptr;
    }
    InterruptHandling(const InterruptHandling&) = delete;
    InterruptHandling& operator=(const InterruptHandling&) = delete;

private:
    InterruptCatcher catcher_;
    InterruptsHeldBack held_;
};

}  // namespace

ConsoleRunner::ConsoleRunner(HostConsole& console) : console_(console) {}

ConsoleRunner::Outcome ConsoleRunner::Run(const std::string& line) {
    const std::string_view command = Trimmed(line);
    if (command.empty() || command.front() == '#') {
        return Outcome::Skipped;
    }
    for (std::string_view word : kQuitWords) {
        if (command == word) {
            return Outcome::Quit;
        }
    }
    const std::string sent(command);
    if (!console_.Execute(sent)) {
        std::fprintf(stderr, "tavo-host: command not recognised: %s\n", sent.c_str());
        return Outcome::NotRecognised;
    }
    return Outcome::Done;
}

bool ConsoleRunner::RunLines(const std::vector<std::string>& lines) {
    bool allRecognised = true;
    for (const std::string& line : lines) {
        const Outcome outcome = Run(line);
        if (outcome == Outcome::Quit) {
            break;
        }
        allRecognised = allRecognised && outcome != Outcome::NotRecognised;
    }
    return allRecognised;
}

bool ConsoleRunner::RunStream(std::FILE* input) {
    bool allRecognised = true;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    for (ssize_t length = 0; (length = getline(&buffer, &capacity, input)) >= 0;) {
        const std::string line(buffer, static_cast<std::size_t>(length));
        if (line.find('\0') != std::string::npos) {
            // Everything after the NUL would be lost on the way to the plug-in.
            std::fprintf(stderr, "tavo-host: %s\n", kNulInLine);
            allRecognised = false;
            continue;
        }
        const Outcome outcome = Run(line);
        if (outcome == Outcome::Quit) {
            break;
        }
        allRecognised = allRecognised && outcome != Outcome::NotRecognised;
    }
    std::free(buffer);
    return allRecognised;
}

void ConsoleRunner::RunInteractive() {
    InterruptHandling interrupts;
    const TerminalCompletion completion(console_, {kQuitWords.begin(), kQuitWords.end()});
    const auto prompt = [this] { return "TAVO " + console_.Model(); };
    TerminalWatchInput watchInput(prompt, [this](const std::string& line) { return Run(line) != Outcome::Quit; });
    console_.SetWatchInput(&watchInput);
    using_history();
    stifle_history(kHistoryLines);
    std::string historyError;
    const std::string historyFile = PrepareHistoryFile(historyError);
    if (historyFile.empty()) {
        std::fprintf(stderr, "tavo-host: history not kept: %s\n", historyError.c_str());
    } else if (read_history(historyFile.c_str()) != 0) {
        write_history(historyFile.c_str());  // made now, so that lines can be appended
    }
    for (;;) {
        DiscardInterrupts();  // a Ctrl-C while a command ran has nothing left to drop
        std::unique_ptr<char, decltype(&std::free)> line(readline((prompt() + "> ").c_str()), &std::free);
        if (line == nullptr) {  // Ctrl-D
            std::fputc('\n', stdout);
            break;
        }
        if (!Trimmed(line.get()).empty()) {
            add_history(line.get());
            if (!historyFile.empty()) {
                append_history(1, historyFile.c_str());  // kept even when the program is killed
            }
        }
        if (Run(line.get()) == Outcome::Quit || watchInput.QuitRequested()) {
            break;
        }
    }
    console_.SetWatchInput(nullptr);
    if (!historyFile.empty()) {
        history_truncate_file(historyFile.c_str(), kHistoryLines);
    }
    clear_history();
}

}  // namespace tavo::host
