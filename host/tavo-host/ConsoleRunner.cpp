#include "ConsoleRunner.h"

#include <readline/history.h>
#include <readline/readline.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace tavo::host {

namespace {

constexpr std::string_view kQuitWords[] = {"quit", "exit"};

std::string_view Trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

// --- Ctrl-C on the interactive console drops the line being typed ------------

volatile std::sig_atomic_t interrupted = 0;

void NoteInterrupt(int /*signal*/) { interrupted = 1; }

int DropLineOnInterrupt() {
    if (interrupted != 0) {
        interrupted = 0;
        std::fputs("^C\n", stdout);
        rl_replace_line("", 0);
        rl_on_new_line();
        rl_redisplay();
    }
    return 0;
}

class InterruptHandling {
public:
    InterruptHandling() {
        struct sigaction action = {};
        action.sa_handler = NoteInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no restart: readline's read returns and calls the hook
        sigaction(SIGINT, &action, &previous_);
        rl_catch_signals = 0;
        rl_signal_event_hook = DropLineOnInterrupt;
    }
    ~InterruptHandling() {
        rl_signal_event_hook = nullptr;
        sigaction(SIGINT, &previous_, nullptr);
    }
    InterruptHandling(const InterruptHandling&) = delete;
    InterruptHandling& operator=(const InterruptHandling&) = delete;

private:
    struct sigaction previous_ = {};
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
    while (getline(&buffer, &capacity, input) >= 0) {
        const Outcome outcome = Run(buffer);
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
    using_history();
    for (;;) {
        interrupted = 0;  // a Ctrl-C while a command ran has nothing left to drop
        const std::string prompt = "TAVO " + console_.Model() + "> ";
        std::unique_ptr<char, decltype(&std::free)> line(readline(prompt.c_str()), &std::free);
        if (line == nullptr) {  // Ctrl-D
            std::fputc('\n', stdout);
            break;
        }
        if (!Trimmed(line.get()).empty()) {
            add_history(line.get());
        }
        if (Run(line.get()) == Outcome::Quit) {
            break;
        }
    }
    clear_history();
}

}  // namespace tavo::host
