#pragma once
// Questions about a tag's type and position that the conversions, the
// specification checks and the read/write pipeline share.

#include <cstdint>

#include "tags/ITag.h"

namespace tavo {

// True for the types "boolean" and "boolean-".
bool IsBooleanTag(const ITag& tag);
// The type of one element: ElementType() when set, else DataType().
std::int32_t ScalarType(const ITag& tag);
// Byte size of one element of the scalar type.
std::int32_t ElementSize(const ITag& tag);
// Number of elements of an array tag; 1 for every other tag.
std::int32_t ElementCount(const ITag& tag);
// Position of the tag's first bit, counted from the start of its memory type.
// 64-bit so that the largest sizes a tag may have cannot overflow.
std::int64_t BitAddress(const ITag& tag);
// Position just after the tag's last bit.
std::int64_t EndBitAddress(const ITag& tag);
// Number of bytes touched by bitCount bits starting at firstBit.
std::int32_t BytesSpanned(std::int32_t firstBit, std::int32_t bitCount);

}  // namespace tavo
