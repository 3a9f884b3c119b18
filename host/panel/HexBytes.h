#pragma once
// Bytes as lower-case hexadecimal digit pairs, first byte first.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavo::sim {

// The value of one hexadecimal digit (either case), or -1.
int HexDigitValue(char c);

std::string HexText(std::span<const std::uint8_t> bytes);
// Exactly two digits (either case) per byte of `bytes`; false otherwise.
bool ParseHexBytes(std::string_view digits, std::span<std::uint8_t> bytes);

}  // namespace tavo::sim
