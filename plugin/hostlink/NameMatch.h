#pragma once
// Interface and protocol names match by exact equality of two zero-terminated
// byte strings: same length, same bytes, case-sensitive, no trimming.

#include <cstring>

namespace tavo {

inline bool NameEquals(const char* name, const char* expected) {
    return name != nullptr && std::strcmp(name, expected) == 0;
}

}  // namespace tavo
