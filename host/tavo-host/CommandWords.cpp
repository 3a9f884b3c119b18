/*
 * Splits a command line into words and finds the text that follows a given word.
 */
#include "CommandWords.h"

namespace tavo::host {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<std::string_view> CommandWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    int depth = 0;
    // The loop runs one step past the end so the last word is flushed there. A ')' with no open
    // '(' counts as a plain character, and an unclosed '(' keeps the rest of the line as one word.
    for (std::size_t at = 0; at <= line.size(); ++at) {
        const bool end = at == line.size();
        if (!end && line[at] == '(') {
            ++depth;
        } else if (!end && line[at] == ')' && depth > 0) {
            --depth;
        }
        if (end || (IsBlank(line[at]) && depth == 0)) {
            if (at > start) {
                words.push_back(line.substr(start, at - start));
            }
            start = at + 1;
        }
    }
    return words;
}

std::string_view TextAfter(std::string_view line, std::string_view word) {
    // The offset is found by pointer arithmetic, so word must be a view into line, as CommandWords
    // returns.
    std::size_t at = static_cast<std::size_t>(word.data() + word.size() - line.data());
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    return line.substr(at);
}

}  // namespace tavo::host
