#pragma once
// Writing console answers into a caller's buffer: cut to the buffer and
// always ended by a zero inside it. A buffer of size 0 (or none) is left
// untouched.

#include <cstdint>
#include <string_view>

namespace tavo {

// Copies at most size - 1 characters of `text` and a terminating zero.
// Returns the number of characters copied (without the zero).
std::int32_t WriteConsoleText(char* output, std::int32_t size, std::string_view text);

}  // namespace tavo
