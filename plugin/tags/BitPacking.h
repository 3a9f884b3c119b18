#pragma once
// Moving booleans between the host's one-byte-per-value layout and the
// device's one-bit-per-value layout (bit 0 is the least significant bit of
// a byte, bit 8 the least significant bit of the next byte).

#include <cstdint>

namespace tavo {

// Sets bit firstBit + k of target to (source[k] != 0) for k < count;
// every other bit of target keeps its value.
void PackBits(std::uint8_t* target, const std::uint8_t* source, std::int32_t firstBit, std::int32_t count);
// Sets target[k] to bit firstBit + k of source (0 or 1) for k < count.
void UnpackBits(std::uint8_t* target, const std::uint8_t* source, std::int32_t firstBit, std::int32_t count);

}  // namespace tavo
