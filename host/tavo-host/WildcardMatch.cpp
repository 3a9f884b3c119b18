/*
 * Matches greedily and keeps one backtrack point. After a mismatch past a `*`, that star's run
 * grows by one text character and the pattern restarts just after the star.
 */
#include "WildcardMatch.h"

namespace tavo::host {

bool WildcardMatch(std::string_view pattern, std::string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string_view::npos;  // position of the last `*` seen
    std::size_t resume = 0;                     // where its run would end next
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            // Pattern a*c on text abc: b fails against c, so resume goes from 1 to 2, t becomes 2,
            // and c then matches.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace tavo::host
