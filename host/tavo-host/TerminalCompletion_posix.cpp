#include "TerminalCompletion.h"

#include <editline/readline.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "LineCompletion.h"

namespace tavo::host {

namespace {

// libedit calls plain functions: the state of the one completion in use.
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

// Tab: libedit's completion, then the prompt and the whole line drawn again
// from the start of the cursor's row (libedit itself would rewrite only the
// changed end of the line).
int CompleteAndRedraw(int /*count*/, int key) {
    rl_complete(0, key);
    std::fputs("\r", stdout);
    std::fflush(stdout);
    rl_forced_update_display();
    return 0;
}

}  // namespace

TerminalCompletion::TerminalCompletion(HostConsole& host, const std::vector<std::string>& extraWords) {
    console = &host;
    commandWords = host.CommandNames();
    commandWords.insert(commandWords.end(), extraWords.begin(), extraWords.end());
    // libedit splits words at the basic break characters, readline at the completer's.
    rl_basic_word_break_characters = kWordBreaks;
    rl_completer_word_break_characters = kWordBreaks;
    rl_attempted_completion_function = Complete;
    rl_initialize();  // binding a key needs the editor in place
    rl_add_defun("tavo-complete", CompleteAndRedraw, '\t');
}

TerminalCompletion::~TerminalCompletion() {
    rl_attempted_completion_function = nullptr;
    console = nullptr;
}

}  // namespace tavo::host
