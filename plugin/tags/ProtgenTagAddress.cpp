// Reading and checking the address field of a tag specification.
#include <string_view>
#include <utility>

#include "support/SpecificationNumbers.h"
#include "tags/DataTypes.h"
#include "tags/ProtgenTag.h"
#include "tags/TagHelpers.h"

namespace tavo {

bool ProtgenTag::SetParsedAddress(const ModelFamily& family, const MemoryType& memoryType, ParsedDataType type,
                                  const std::string& addressField) {
    modelFamily_ = &family;
    memoryType_ = &memoryType;
    dataType_ = type.dataType;
    elementType_ = type.elementType;
    size_ = type.size;
    modifiers_ = std::move(type.modifiers);
    return ParseAddress(addressField);
}

bool ProtgenTag::ParseAddress(const std::string& text) {
    const std::string_view field = text;
    const std::size_t dot = field.find('.');
    // Read at 64 bits: a number beyond the 32-bit range is out of range,
    // never wrapped into a valid position.
    const std::int64_t index = ReadAutoBaseInteger(field.substr(0, dot));
    const std::int64_t subindex = dot == std::string_view::npos ? 0 : ReadAutoBaseInteger(field.substr(dot + 1));

    if (memoryType_ == nullptr || index < memoryType_->minIndex || index > memoryType_->maxIndex) {
        SetErrorText(kIndexOutOfRange);
        return false;
    }
    index_ = static_cast<std::int32_t>(index);

    const std::int64_t natural = NaturalSize();
    bool subindexValid = subindex >= 0;
    if (subindexValid && IsBooleanTag(*this)) {
        subindexValid = subindex < natural * 8;
    } else if (subindexValid && subindex != 0) {
        // An element type without a size (the type "object") has no
        // elements inside an item to select.
        const std::int64_t elementSize = ElementSize(*this);
        subindexValid = elementSize != 0 && subindex < natural / elementSize;
    }
    if (!subindexValid) {
        SetErrorText(kSubindexInvalid);
        return false;
    }
    subindex_ = static_cast<std::int32_t>(subindex);

    // Where the indexes name a range of the device's memory, data running
    // past the last of them does not exist. A memory type of one index
    // holds a value of any length (a text, a list).
    const bool ranged = memoryType_->maxIndex > memoryType_->minIndex;
    if (ranged && index_ - 1 + ItemsTouched() > memoryType_->maxIndex) {
        SetErrorText(kIndexOutOfRange);
        return false;
    }
    return true;
}

}  // namespace tavo
