/*
 * Moves booleans between one byte per value and one bit per value, where bit b lives in bit b % 8
 * of byte b / 8, so a run may start mid-byte.
 */
#include "tags/BitPacking.h"

namespace tavo {

void PackBits(std::uint8_t* target, const std::uint8_t* source, std::int32_t firstBit, std::int32_t count) {
    for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t bit = firstBit + k;
        // For example, bit 10 is mask 0x04 in byte 1.
        const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
        std::uint8_t& byte = target[bit / 8];
        byte = static_cast<std::uint8_t>(source[k] != 0 ? (byte | mask) : (byte & ~mask));
    }
}

void UnpackBits(std::uint8_t* target, const std::uint8_t* source, std::int32_t firstBit, std::int32_t count) {
    for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t bit = firstBit + k;
        target[k] = static_cast<std::uint8_t>((source[bit / 8] >> (bit % 8)) & 1u);
    }
}

}  // namespace tavo
