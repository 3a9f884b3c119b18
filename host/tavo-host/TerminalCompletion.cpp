#include "TerminalCompletion.h"

#include <readline/readline.h>

#include <cstdlib>
#include <cstring>

#include "LineCompletion.h"

namespace tavo::host {

namespace {

// Readline calls plain functions: the state of the one completion in use.
HostConsole* console = nullptr;
std::vector<std::string> commandWords;
std::vector<std::string> matches;

// A URI is one word: its "?" and "." do not break it.
char kWordBreaks[] = " \t";

char* NextMatch(const char* /*text*/, int state) {
    static std::size_t next = 0;
    if (state == 0) {
        next = 0;
    }
    return next < matches.size() ? strdup(matches[next++].c_str()) : nullptr;
}

char** Complete(const char* text, int start, int /*end*/) {
    rl_attempted_completion_over = 1;  // never file names
    const Completion completion = CompleteWord(std::string_view(rl_line_buffer, static_cast<std::size_t>(start)), text,
                                               commandWords, console->Model());
    matches = completion.candidates;
    rl_completion_append_character = completion.append;
    return rl_completion_matches(text, NextMatch);
}

}  // namespace

TerminalCompletion::TerminalCompletion(HostConsole& host, const std::vector<std::string>& extraWords) {
    console = &host;
    commandWords = host.CommandNames();
    commandWords.insert(commandWords.end(), extraWords.begin(), extraWords.end());
    rl_completer_word_break_characters = kWordBreaks;
    rl_attempted_completion_function = Complete;
}

TerminalCompletion::~TerminalCompletion() {
    rl_attempted_completion_function = nullptr;
    console = nullptr;
}

}  // namespace tavo::host
