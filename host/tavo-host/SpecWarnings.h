#pragma once
// What the runtime's reading of a tag specification silently drops or
// reinterprets: characters after a number, a leading 0 (octal), a number
// without digits, an empty or unknown modifier, text after the modifier
// list, blanks around a field, an empty data type, and characters outside
// printable ASCII (named with their code). The host reads the text itself;
// the plug-in's parser decides only whether a tag can be made.

#include <string>
#include <string_view>
#include <vector>

#include "CheckMessage.h"

namespace tavo::host {

// One warning per surprise, with a hint, in the order of the fields; none
// for a specification that means what it says.
std::vector<CheckMessage> SpecWarnings(std::string_view specification);

}  // namespace tavo::host
