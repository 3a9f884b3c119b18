/*
 * Chooses completion candidates for the word being typed from the command words already on the
 * line. CompleteWord picks the source: the command list when nothing comes before, model family
 * names right after "model", watch options or URIs inside a watch, and URIs as the first argument
 * of get, set, read and write. CompleteUri walks a URI field by field, split at '?'. It offers the
 * memory types of the configured model's family first, nothing for the address, and then the data
 * types the chosen memory type allows.
 */
#include "LineCompletion.h"

#include <algorithm>
#include <array>

#include "CommandWords.h"
#include "TagBrowser.h"
#include "Watch.h"

namespace tavo::host {

namespace {

constexpr char kFieldSeparator = '?';

// Commands whose first argument is a URI; watch takes URIs throughout.
constexpr std::array<std::string_view, 4> kUriCommands = {"get", "set", "read", "write"};
constexpr std::string_view kWatchCommand = "watch";
constexpr std::string_view kModelCommand = "model";

// Keeps the names that begin with `prefix` and puts `before` in front of each, so a candidate
// replaces the whole word typed so far; an empty prefix keeps every name.
std::vector<std::string> Starting(const std::vector<std::string>& names, std::string_view prefix,
                                  std::string_view before = {}) {
    std::vector<std::string> found;
    for (const std::string& name : names) {
        if (std::string_view(name).starts_with(prefix)) {
            found.push_back(std::string(before) + name);
        }
    }
    return found;
}

Completion CompleteUri(std::string_view word, const std::string& model) {
    const ModelFamily* family = FindModelFamily(model);
    if (family == nullptr) {
        return {};
    }
    const std::size_t first = word.find(kFieldSeparator);
    if (first == std::string_view::npos) {
        std::vector<std::string> names;
        for (const MemoryType& type : family->memoryTypes) {
            names.push_back(type.name);
        }
        // With no '?' yet the word is a memory-type prefix, and a name completed in full is
        // followed by '?' to open the address field.
        return {Starting(names, word), kFieldSeparator};
    }
    const std::size_t second = word.find(kFieldSeparator, first + 1);
    const MemoryType* type = family->FindMemoryType(std::string(word.substr(0, first)));
    // An unknown model family or memory type, or a word still inside the address field, gives no
    // candidates.
    if (second == std::string_view::npos || type == nullptr) {
        return {};  // the index is the engineer's to type
    }
    // Candidates repeat the memory type and address: for the word "M?5?x", each allowed name
    // starting with "x" comes back with "M?5?" in front of it.
    Completion completion{Starting(AllowedTypeNames(*type), word.substr(second + 1), word.substr(0, second + 1))};
    // A hyphen type takes its count next.
    if (completion.candidates.size() == 1 && completion.candidates.front().ends_with('-')) {
        completion.append = '\0';
    }
    return completion;
}

}  // namespace

Completion CompleteWord(std::string_view before, std::string_view word, const std::vector<std::string>& commands,
                        const std::string& model) {
    const std::vector<std::string_view> words = CommandWords(before);
    if (words.empty()) {
        return {Starting(commands, word)};
    }
    const std::string_view command = words.front();
    if (command == kModelCommand && words.size() == 1) {
        return {Starting(KnownModelNames(), word)};
    }
    // In a watch, a word that follows one of the watch options is that option's argument and gets
    // no completion here; otherwise a word starting with '-' completes to an option and any other
    // word to a URI.
    if (command == kWatchCommand &&
        std::find(std::begin(kWatchOptions), std::end(kWatchOptions), words.back()) == std::end(kWatchOptions)) {
        if (word.starts_with('-')) {
            return {Starting({std::begin(kWatchOptions), std::end(kWatchOptions)}, word)};
        }
        return CompleteUri(word, model);
    }
    const bool takesUri = std::find(kUriCommands.begin(), kUriCommands.end(), command) != kUriCommands.end();
    // Only the word directly after get, set, read or write completes as a URI; later arguments and
    // other commands get nothing.
    return takesUri && words.size() == 1 ? CompleteUri(word, model) : Completion{};
}

}  // namespace tavo::host
