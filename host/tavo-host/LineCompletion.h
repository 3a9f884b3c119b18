#pragma once
// What the word being typed may become: command words first; then, for the
// commands that take a tag URI, the memory types of the configured model
// and, after the second "?", the data types that memory type allows; model
// family names after "model"; "--every" in a watch.

#include <string>
#include <string_view>
#include <vector>

namespace tavo::host {

struct Completion {
    std::vector<std::string> candidates;  // whole words
    char append = ' ';                    // after a word completed in full; '\0' for nothing
};

// `before` is the line up to the word being typed, `word` what has been typed of it.
Completion CompleteWord(std::string_view before, std::string_view word, const std::vector<std::string>& commands,
                        const std::string& model);

}  // namespace tavo::host
