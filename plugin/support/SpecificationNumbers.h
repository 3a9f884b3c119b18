#pragma once
// The integers of a tag specification. Both readers skip leading white
// space, take an optional sign, read digits up to the first character that
// does not fit and give 0 for text without digits. They saturate at the
// 64-bit limits instead of wrapping, so that callers can refuse numbers
// outside the 32-bit range rather than see them wrap into valid ones.

#include <cstdint>
#include <string_view>

namespace tavo {

// Base chosen by the text: "0x"/"0X" hexadecimal, a leading 0 octal,
// otherwise decimal.
std::int64_t ReadAutoBaseInteger(std::string_view text);
// Always decimal.
std::int64_t ReadDecimalInteger(std::string_view text);

}  // namespace tavo
