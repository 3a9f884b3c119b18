#pragma once
// How a tag of the generic protocol lies in the natural items of its memory
// type. Every tag that reaches the generic protocol was made by its NewTag,
// so it is a PlannedTag (a ProtgenTag) with a memory type.

#include <cstdint>

#include "framework/PlannedTag.h"
#include "tags/DataTypes.h"
#include "tags/MemoryType.h"
#include "tags/ProtgenTag.h"

namespace tavo {

inline ProtgenTag& AsProtgenTag(ITag* tag) { return *static_cast<ProtgenTag*>(tag); }
inline PlannedTag& AsPlannedTag(ITag* tag) { return *static_cast<PlannedTag*>(tag); }

struct NaturalItems {
    const MemoryType& memoryType;
    std::int32_t size;  // N: bytes per natural item; 1 in a bit-addressed memory type
    bool bitAddressed;  // the natural items are single bits and the index counts bits
};

inline NaturalItems NaturalItemsOf(const ProtgenTag& tag) {
    const MemoryType& memoryType = *tag.GetMemoryType();
    const bool bitAddressed = IsBooleanType(memoryType.naturalType);
    return {memoryType, bitAddressed ? 1 : TypeSize(memoryType.naturalType), bitAddressed};
}

// A request limit of 0 (or less) means one natural item per request.
inline std::int32_t RequestLimit(std::int32_t limit) { return limit > 0 ? limit : 1; }

}  // namespace tavo
