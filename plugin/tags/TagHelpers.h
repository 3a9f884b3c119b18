#pragma once
// Questions about a tag's type and position that the conversions, the
// specification checks and the read/write pipeline share. The small ones are
// inline: the pipeline asks them many times on every read and write.

#include <cstdint>

#include "boundary/ITag.h"
#include "tags/DataTypes.h"

namespace tavo {

// True for the types "boolean" and "boolean-".
inline bool IsBooleanTag(const ITag& tag) { return IsBooleanType(tag.DataType()); }
// The type of one element: ElementType() when set, else DataType().
inline std::int32_t ScalarType(const ITag& tag) {
    const std::int32_t elementType = tag.ElementType();
    return elementType != 0 ? elementType : tag.DataType();
}
// Byte size of one element of the scalar type.
inline std::int32_t ElementSize(const ITag& tag) { return TypeSize(ScalarType(tag)); }
// Number of elements of an array tag; 1 for every other tag.
std::int32_t ElementCount(const ITag& tag);
// Position of the tag's first bit, counted from the start of its memory type.
// 64-bit so that the largest sizes a tag may have cannot overflow.
inline std::int64_t BitAddress(const ITag& tag) {
    std::int64_t address = std::int64_t{tag.ByteOffset()} * 8;
    if (IsBooleanTag(tag)) {
        address += tag.BitOffset();
    }
    return address;
}
// Position just after the tag's last bit.
inline std::int64_t EndBitAddress(const ITag& tag) {
    if (IsBooleanTag(tag)) {
        return BitAddress(tag) + tag.Size();
    }
    return BitAddress(tag) + std::int64_t{tag.StorageSize()} * 8;
}
// Number of bytes touched by bitCount bits starting at firstBit.
inline std::int32_t BytesSpanned(std::int32_t firstBit, std::int32_t bitCount) {
    const std::int64_t lastBit = std::int64_t{firstBit} + bitCount - 1;
    return static_cast<std::int32_t>(lastBit / 8 - firstBit / 8 + 1);
}

}  // namespace tavo
