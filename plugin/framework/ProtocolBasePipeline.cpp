// ProtocolBase's read path and its array-item operations, which read (and
// write back) the whole tag.
#include <cstring>

#include "framework/ProtocolBase.h"
#include "support/WorkBuffer.h"
#include "tags/TagHelpers.h"

namespace tavo {

namespace {
// Scratch buffers up to these sizes live on the stack.
constexpr std::size_t kReadTagStackBytes = 64;
constexpr std::size_t kArrayItemStackBytes = 256;
}  // namespace

bool ProtocolBase::ReadTag(ITag* tag, void* value) {
    // The scratch space holds the device data (StorageSize bytes); Convert then turns it into the
    // host value.
    const std::int32_t storageSize = tag->StorageSize();
    WorkBuffer<kReadTagStackBytes> raw(static_cast<std::size_t>(storageSize));
    // WorkBuffer keeps up to 64 bytes on the stack and uses the heap beyond that; a null Data
    // means no buffer could be had.
    if (raw.Data() == nullptr) {
        return Refuse(kScratchBufferUnavailable);
    }
    // Bit reads ask for Size bits on a boolean tag and for StorageSize*8 bits otherwise; 4 bytes
    // of storage gives 32 bits.
    const bool read = UsesBitReads(tag) ? ReadBits(tag, raw.Data(), IsBooleanTag(*tag) ? tag->Size() : storageSize * 8)
                                        : ReadRawBytes(tag, raw.Data(), storageSize);
    if (!read) {
        // A failed read keeps whatever error the read recorded.
        return false;
    }
    if (!tag->Convert(raw.Data(), value, false)) {
        return Refuse(kReadConversionError);
    }
    return true;
}

bool ProtocolBase::CheckArrayItem(ITag* tag, std::int32_t item) {
    // An element type of 0 marks a tag that is not an array.
    if (tag->ElementType() == 0) {
        return Refuse(kNotAnArrayTag);
    }
    if (item < 0 || item >= ElementCount(*tag)) {
        return Refuse(kArrayItemOutOfRange);
    }
    return true;
}

bool ProtocolBase::ReadArrayItem(ITag* tag, std::int32_t item, void* value) {
    // Checking first keeps a bad item from reaching the memcpy offset.
    return CheckArrayItem(tag, item) && ReadArrayItemWhole(tag, item, value);
}

bool ProtocolBase::WriteArrayItem(ITag* tag, std::int32_t item, const void* value) {
    return CheckArrayItem(tag, item) && WriteArrayItemWhole(tag, item, value);
}

bool ProtocolBase::ReadArrayItemWhole(ITag* tag, std::int32_t item, void* value) {
    WorkBuffer<kArrayItemStackBytes> whole(static_cast<std::size_t>(tag->Size()));
    if (whole.Data() == nullptr) {
        return Refuse(kScratchBufferUnavailable);
    }
    if (!ReadTag(tag, whole.Data())) {
        return false;
    }
    const std::int32_t elementSize = ElementSize(*tag);
    // With 2-byte elements, item 3 copies bytes 6 and 7 of the whole value.
    std::memcpy(value, whole.Data() + std::size_t(item) * elementSize, static_cast<std::size_t>(elementSize));
    return true;
}

bool ProtocolBase::WriteArrayItemWhole(ITag* tag, std::int32_t item, const void* value) {
    WorkBuffer<kArrayItemStackBytes> whole(static_cast<std::size_t>(tag->Size()));
    if (whole.Data() == nullptr) {
        return Refuse(kScratchBufferUnavailable);
    }
    // Reading first keeps every other item at its current device value when the whole value is
    // written back.
    if (!ReadTag(tag, whole.Data())) {
        return false;
    }
    const std::int32_t elementSize = ElementSize(*tag);
    std::memcpy(whole.Data() + std::size_t(item) * elementSize, value, static_cast<std::size_t>(elementSize));
    return WriteTag(tag, whole.Data());
}

}  // namespace tavo
