// Grouping rules and element limits of the generic protocol, answered from
// the tag's address and its memory type and model family.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "framework/NaturalItems.h"
#include "framework/ProtgenProtocol.h"
#include "tags/TagHelpers.h"

namespace tavo {

// True only when `other` shares the group and memory type of `first`, starts at or after its
// index, and the span from the index of `first` to the end of the natural items of `other` fits
// one request.
bool ProtgenProtocol::CanShareRequest(ITag* first, ITag* other, bool write) {
    const ProtgenTag& a = AsProtgenTag(first);
    const ProtgenTag& b = AsProtgenTag(other);
    if (a.Group() != b.Group() || a.GetMemoryType() != b.GetMemoryType() || a.Index() > b.Index()) {
        return false;
    }
    const NaturalItems natural = NaturalItemsOf(b);
    std::int64_t items = 0;  // natural items that `other` reaches into, counted from its index
    // Only the code of boolean itself counts here, not that of boolean array.
    if (natural.memoryType.naturalType == kTypeBoolean) {
        // In a boolean memory type each natural item is one bit, so the tag's size is its item
        // count.
        items = b.Size();
    } else {
        std::int64_t subindex = b.Subindex();
        if (ScalarType(b) == kTypeBoolean) {
            subindex /= 8;
        }
        // A ceiling of the tag's end byte over N. With N = 2, element size 4, subindex 1 and
        // storage size 4, this gives (4 + 4 - 1 + 2) / 2 = 4 items.
        items = (ElementSize(b) * subindex + b.StorageSize() - 1 + natural.size) / natural.size;
    }
    // Counted in 64 bits. With `first` at index 10 and `other` at 12 reaching 4 items, the span is
    // 6, which must not exceed the read or write element limit.
    const std::int64_t span = std::int64_t{b.Index()} + items - a.Index();
    return GetMaxElementsPerRequest(first, write) >= span;
}

std::int32_t ProtgenProtocol::GetMaxGroupTags(ITag* tag) {
    const ModelFamily* family = AsProtgenTag(tag).GetModelFamily();
    // Without a model family the answer is 0.
    return family != nullptr ? family->maxGroupTags : 0;
}

std::int32_t ProtgenProtocol::GetMaxGroupBytes(ITag* tag) {
    const ModelFamily* family = AsProtgenTag(tag).GetModelFamily();
    return family != nullptr ? family->maxGroupBytes : 0;
}

bool ProtgenProtocol::CanGroupTogether(ITag* a, ITag* b) {
    const ProtgenTag& first = AsProtgenTag(a);
    const ProtgenTag& second = AsProtgenTag(b);
    // The two memory types need not be the same; both only have to be groupable.
    return first.GetMemoryType()->groupable && second.GetMemoryType()->groupable && first.Group() == second.Group();
}

bool ProtgenProtocol::CanJoinGroup(ITag** group, std::int32_t count, ITag* candidate) {
    // The base rule, narrowed to candidates whose memory type is groupable.
    return ProtocolBase::CanJoinGroup(group, count, candidate) && AsProtgenTag(candidate).GetMemoryType()->groupable;
}

std::int32_t ProtgenProtocol::GetTagGroup(ITag* tag) { return AsProtgenTag(tag).Group(); }

bool ProtgenProtocol::UsesBitReads(ITag* tag) { return AsProtgenTag(tag).GetMemoryType()->bitReads; }

bool ProtgenProtocol::UsesBitWrites(ITag* tag) {
    // The memory type's bit-write flag counts only for boolean tags.
    return IsBooleanTag(*tag) && AsProtgenTag(tag).GetMemoryType()->bitWrites;
}

// Orders by group, then by memory type (any fixed order of their identities),
// then by bit address.
bool ProtgenProtocol::TagPrecedes(ITag* a, ITag* b) {
    const ProtgenTag& first = AsProtgenTag(a);
    const ProtgenTag& second = AsProtgenTag(b);
    if (first.Group() != second.Group()) {
        return first.Group() < second.Group();
    }
    if (first.GetMemoryType() != second.GetMemoryType()) {
        // std::less gives a fixed total order over pointers, which the built-in < does not promise
        // for unrelated objects.
        return std::less<const MemoryType*>{}(first.GetMemoryType(), second.GetMemoryType());
    }
    // Compared as unsigned, so a negative bit address sorts after every non-negative one.
    return static_cast<std::uint64_t>(BitAddress(first)) < static_cast<std::uint64_t>(BitAddress(second));
}

std::int32_t ProtgenProtocol::GetMaxElementsPerRequest(ITag* tag, bool write) {
    const MemoryType& memoryType = *AsProtgenTag(tag).GetMemoryType();
    return write ? memoryType.maxWriteElements : memoryType.maxReadElements;
}

std::int32_t ProtgenProtocol::GetMaxBitsPerRequest(ITag* tag, bool write) {
    const NaturalItems natural = NaturalItemsOf(AsProtgenTag(tag));
    std::int64_t bits = GetMaxElementsPerRequest(tag, write);
    // A bit-addressed element limit already counts bits. Otherwise, with N = 2 and 100 elements,
    // the limit is 100 × 2 × 8 = 1600 bits.
    if (!natural.bitAddressed) {
        bits *= std::int64_t{natural.size} * 8;
    }
    // Clamped so that a large product still fits the 32-bit result.
    return static_cast<std::int32_t>(std::min<std::int64_t>(bits, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace tavo
