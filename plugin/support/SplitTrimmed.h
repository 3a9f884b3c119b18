#pragma once
// Splitting of specification fields, modifier lists and command lines.

#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// The text without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view text);

// The pieces between separator characters, each trimmed of blanks and tabs.
// Empty pieces are kept: k separators always give k + 1 pieces.
std::vector<std::string> SplitTrimmed(std::string_view text, char separator);

}  // namespace tavo
