#pragma once

#include <string_view>

namespace tavo::host {

// True when `text` matches `pattern` as a whole, where `*` stands for any run
// of characters (also none) and `?` for any one character; every other
// character stands for itself. The same rule on every platform (fnmatch is
// POSIX-only), and linear in practice: a failed match after a `*` retries
// from the last `*` only.
bool WildcardMatch(std::string_view pattern, std::string_view text);

}  // namespace tavo::host
