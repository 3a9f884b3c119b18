#pragma once
// The words of a host command line: separated by blanks or tabs, except
// inside the parentheses of a modifier list, so that a URI such as
// RET_MEM?0?unsignedShort(swap2, neg) stays one word.

#include <string_view>
#include <vector>

namespace tavo::host {

// Views into `line`.
std::vector<std::string_view> CommandWords(std::string_view line);

// What follows `word` (a view into `line`), without the blanks between.
std::string_view TextAfter(std::string_view line, std::string_view word);

}  // namespace tavo::host
