/*
 * Splits text at a separator character and trims blanks and tabs from each piece. The pieces are
 * copied out as strings.
 */
#include "support/SplitTrimmed.h"

namespace tavo {

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        // An all-blank or empty text gives an empty view rather than a substr with an out-of-range
        // length.
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitTrimmed(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // For example, "read  a" split at ' ' gives "read", "" and "a". The last piece runs to the
        // end of the text, and then the loop returns.
        pieces.emplace_back(
            TrimBlanks(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

}  // namespace tavo
