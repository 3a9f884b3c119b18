/*
 * Works out where a tag's data lies in its memory type and converts its value. The index counts
 * natural items of the memory type and the subindex counts elements within one item, or bits when
 * a boolean tag sits in a byte-addressed type; in a bit-addressed type the index counts bits. The
 * offsets, StorageSize and ItemsTouched are derived from these fields, and SelectItem rewrites the
 * fields to narrow an array tag to one element. Conversions go to TagBase unless the memory type
 * asks for a custom transform, which runs DeviceTransform on a scratch copy of the device data.
 */
#include "tags/ProtgenTag.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "support/WorkBuffer.h"
#include "tags/DataTypes.h"
#include "tags/TagHelpers.h"

namespace tavo {

namespace {

constexpr std::size_t kStackTransformBytes = 128;

// Remainder with the sign of the dividend, as the addressing defines it.
std::int32_t Mod8(std::int32_t value) { return value % 8; }

}  // namespace

ProtgenTag::ProtgenTag(std::string specification) : specification_(std::move(specification)) {}

std::int32_t ProtgenTag::NaturalSize() const { return memoryType_ != nullptr ? TypeSize(memoryType_->naturalType) : 0; }

bool ProtgenTag::NaturalIsBoolean() const { return memoryType_ != nullptr && memoryType_->naturalType == kTypeBoolean; }

// The addressing below reads the tag's own fields rather than asking its
// virtual accessors again: the pipeline asks for it on every read and write.
std::int32_t ProtgenTag::ByteOffset() const {
    if (!IsBooleanType(dataType_)) {
        if (subindex_ == 0) {
            return NaturalSize() * index_;
        }
        // With 2-byte items, index 5, subindex 1 and one-byte elements, this gives 2 * 5 + 1 * 1 =
        // byte 11.
        return NaturalSize() * index_ + subindex_ * TypeSize(elementType_ != 0 ? elementType_ : dataType_);
    }
    if (NaturalIsBoolean()) {
        return index_ / 8;
    }
    // For a boolean in 2-byte items, index 5 and subindex 11 give byte 1 + 10 = 11 and, through
    // BitOffset, bit 3.
    return subindex_ / 8 + NaturalSize() * index_;
}

std::int32_t ProtgenTag::BitOffset() const { return Mod8(NaturalIsBoolean() ? index_ : subindex_); }

std::int32_t ProtgenTag::StorageSize() const {
    // The qualified call binds statically, so no virtual dispatch happens here.
    return IsBooleanType(dataType_) ? BytesSpanned(ProtgenTag::BitOffset(), size_) : size_;
}

std::int64_t ProtgenTag::ItemsTouched() const {
    const std::int64_t natural = NaturalSize();
    if (natural == 0) {
        return 0;
    }
    if (NaturalIsBoolean()) {
        return size_;
    }
    const std::int64_t offset = ByteOffset() - natural * index_;
    // This rounds up the bytes counted from the first item's start: natural size 2, offset 1 and
    // storage 4 give (4 + 1 + 1) / 2 = 3 items.
    return (StorageSize() + offset + natural - 1) / natural;
}

const char* ProtgenTag::Specification() const { return specification_.c_str(); }

std::int32_t ProtgenTag::DataType() const { return dataType_; }

std::int32_t ProtgenTag::Size() const { return size_; }

std::int32_t ProtgenTag::ElementType() const { return elementType_; }

bool ProtgenTag::IsReadOnly() const { return memoryType_ != nullptr && memoryType_->readOnly; }

bool ProtgenTag::IsWriteOnly() const { return memoryType_ != nullptr && memoryType_->writeOnly; }

// Returning false fails every conversion in a memory type with customTransform unless a derived
// tag overrides this slot.
bool ProtgenTag::DeviceTransform(void*, bool) { return false; }

bool ProtgenTag::ConvertValue(const void* source, void* target, bool toDevice) {
    if (memoryType_ == nullptr || !memoryType_->customTransform) {
        return TagBase::ConvertValue(source, target, toDevice);
    }
    return ConvertWithTransform(source, target, toDevice);
}

// Kept apart from ConvertValue so that the conversions of every other memory
// type do not pay for the scratch buffer's stack frame.
bool ProtgenTag::ConvertWithTransform(const void* source, void* target, bool toDevice) {
    const std::int32_t storage = StorageSize();
    const std::size_t storageBytes = storage > 0 ? static_cast<std::size_t>(storage) : 0;
    const std::size_t valueBytes = size_ > 0 ? static_cast<std::size_t>(size_) : 0;
    WorkBuffer<kStackTransformBytes> work(std::max(storageBytes, valueBytes));
    std::uint8_t* buffer = work.Data();
    if (buffer == nullptr) {
        return false;
    }
    if (!toDevice) {
        if (storageBytes != 0) {
            std::memcpy(buffer, source, storageBytes);
        }
        return DeviceTransform(buffer, false) && TagBase::ConvertValue(buffer, target, false);
    }
    // The call is qualified so it does not come back through ProtgenTag::ConvertValue and run the
    // transform a second time.
    if (!TagBase::ConvertValue(source, buffer, true) || !DeviceTransform(buffer, true)) {
        return false;
    }
    auto* out = static_cast<std::uint8_t*>(target);
    if (IsBooleanTag(*this)) {
        // Only the tag's own bits go to the device; its neighbours stay.
        const std::int32_t first = BitOffset();
        // The scratch bits outside the tag are not the device's. With first bit 3 and size 4, only
        // bits 3 to 6 of out[0] are replaced.
        for (std::int64_t bit = first; bit < std::int64_t{first} + size_; ++bit) {
            const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
            out[bit / 8] = static_cast<std::uint8_t>((out[bit / 8] & ~mask) | (buffer[bit / 8] & mask));
        }
    } else if (storageBytes != 0) {
        std::memcpy(out, buffer, storageBytes);
    }
    return true;
}

bool ProtgenTag::SelectItem(std::int32_t item) {
    if (elementType_ == 0) {
        return false;
    }
    // Take byte elements in 2-byte items, a tag at bit address 80 and item 3: the address is 104,
    // so the index is 6 and the subindex is 1.
    const std::int64_t width = elementType_ == kTypeBoolean ? 1 : std::int64_t{ElementSize(*this)} * 8;
    const std::int64_t address = width * item + BitAddress(*this);
    if (NaturalIsBoolean()) {
        index_ = static_cast<std::int32_t>(address);
        subindex_ = 0;
    } else {
        const std::int64_t naturalBits = std::int64_t{NaturalSize()} * 8;
        if (naturalBits == 0 || width == 0) {
            return false;
        }
        index_ = static_cast<std::int32_t>(address / naturalBits);
        subindex_ = static_cast<std::int32_t>((address % naturalBits) / width);
    }
    // These are set only now, because ElementSize and BitAddress above take the tag as it stands.
    dataType_ = elementType_;
    elementType_ = 0;
    size_ = TypeSize(dataType_);
    return true;
}

}  // namespace tavo
