#pragma once
// Commands whose implementation has not been written end the agent clearly.

#include <string_view>

namespace certkeep {

[[noreturn]] void fatalNotBuiltYet(std::string_view what);

}  // namespace certkeep
