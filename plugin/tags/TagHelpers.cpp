#include "tags/TagHelpers.h"

#include "tags/DataTypes.h"

namespace tavo {

bool IsBooleanTag(const ITag& tag) { return IsBooleanType(tag.DataType()); }

std::int32_t ScalarType(const ITag& tag) {
    const std::int32_t elementType = tag.ElementType();
    return elementType != 0 ? elementType : tag.DataType();
}

std::int32_t ElementSize(const ITag& tag) { return TypeSize(ScalarType(tag)); }

std::int32_t ElementCount(const ITag& tag) {
    const std::int32_t elementType = tag.ElementType();
    if (elementType == 0 || TypeSize(elementType) == 0) {
        return 1;
    }
    return tag.Size() / TypeSize(elementType);
}

std::int64_t BitAddress(const ITag& tag) {
    std::int64_t address = std::int64_t{tag.ByteOffset()} * 8;
    if (IsBooleanTag(tag)) {
        address += tag.BitOffset();
    }
    return address;
}

std::int64_t EndBitAddress(const ITag& tag) {
    if (IsBooleanTag(tag)) {
        return BitAddress(tag) + tag.Size();
    }
    return BitAddress(tag) + std::int64_t{tag.StorageSize()} * 8;
}

std::int32_t BytesSpanned(std::int32_t firstBit, std::int32_t bitCount) {
    const std::int64_t lastBit = std::int64_t{firstBit} + bitCount - 1;
    return static_cast<std::int32_t>(lastBit / 8 - firstBit / 8 + 1);
}

}  // namespace tavo
