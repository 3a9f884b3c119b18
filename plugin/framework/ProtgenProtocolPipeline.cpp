// The generic read/write pipeline: tag values to requests of natural items
// (ReadElements/WriteElements of the concrete protocol) and back. Tag reads
// and writes work in the protocol's scratch space, sized as tags are made,
// so that they never allocate; the multi-tag reads use scratch buffers of
// their own, on the stack up to the thresholds below. A read reaches the
// host's value only once it has succeeded.
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "framework/NaturalItems.h"
#include "framework/ProtgenProtocol.h"
#include "hostlink/BoundaryHandle.h"
#include "support/RarelyCalled.h"
#include "support/WorkBuffer.h"
#include "tags/TagHelpers.h"

namespace tavo {

namespace {

constexpr std::size_t kReadTagsRawStackBytes = 128;
constexpr std::size_t kReadTagsResultsStackBytes = 256;

// How requests step through a buffer: by whole items of `itemSize` bytes,
// or by bits, where a request of `count` bits from `at` fills bits from
// (at mod 8) on.
struct RequestStep {
    bool bits;
    std::int64_t itemSize;

    std::size_t Bytes(std::int64_t at, std::int64_t count) const {
        return static_cast<std::size_t>(bits ? (at % 8 + count) / 8 : count * itemSize);
    }
};

constexpr RequestStep kBitSteps{true, 1};

// `count` items or bits from `at`, as requests of at most `limit` each:
// request(at, position, count) for every piece, `position` advancing
// through the buffer. Stops at the first request that fails.
template <class Byte, class Request>
bool RequestInPieces(std::int64_t at, std::int64_t count, std::int64_t limit, RequestStep step, Byte* position,
                     Request request) {
    for (std::int64_t remaining = count; remaining > 0;) {
        const std::int64_t piece = std::min(remaining, limit);
        if (!request(static_cast<std::int32_t>(at), position, static_cast<std::int32_t>(piece))) {
            return false;
        }
        position += step.Bytes(at, piece);
        at += piece;
        remaining -= piece;
    }
    return true;
}

void ReverseGroups(std::uint8_t* buffer, std::int32_t byteCount, std::int32_t width) {
    for (std::int32_t at = 0; at + width <= byteCount; at += width) {
        std::reverse(buffer + at, buffer + at + width);
    }
}

struct DeviceSwapStep {
    bool MemoryType::*attribute;
    std::int32_t width;
    const Refusal& refusal;
};

// In the order in which they apply.
const DeviceSwapStep kDeviceSwapSteps[] = {
    {&MemoryType::deviceSwap2, 2, kSwap2IncorrectBufferSize},
    {&MemoryType::deviceSwap4, 4, kSwap4IncorrectBufferSize},
    {&MemoryType::deviceSwap8, 8, kSwap8IncorrectBufferSize},
};

bool HasDeviceSwaps(const MemoryType& memoryType) {
    return memoryType.deviceSwap2 || memoryType.deviceSwap4 || memoryType.deviceSwap8;
}

// The step that does not fit the buffer, or null after all steps applied.
TAVO_RARELY_CALLED const Refusal* ApplyDeviceSwaps(const MemoryType& memoryType, void* buffer, std::int32_t byteCount) {
    for (const DeviceSwapStep& step : kDeviceSwapSteps) {
        if (!(memoryType.*step.attribute)) {
            continue;
        }
        if (byteCount % step.width != 0) {
            return &step.refusal;
        }
        ReverseGroups(static_cast<std::uint8_t*>(buffer), byteCount, step.width);
    }
    return nullptr;
}

}  // namespace

bool ProtgenProtocol::DeviceSwap(ITag* tag, void* buffer, std::int32_t byteCount) {
    const MemoryType& memoryType = *AsProtgenTag(tag).GetMemoryType();
    // No memory type of the catalogue swaps: skip the steps on every request.
    if (!HasDeviceSwaps(memoryType)) {
        return true;
    }
    const Refusal* refusal = ApplyDeviceSwaps(memoryType, buffer, byteCount);
    return refusal == nullptr || Refuse(*refusal);
}

namespace {

// Whole natural items that hold `byteCount` bytes of a tag, read in
// requests of at most `limit`. In a bit-addressed memory type whole bytes of
// bits are read.
ItemSpan SpanOf(const ProtgenTag& tag, const NaturalItems& natural, std::int64_t byteCount, std::int32_t limit) {
    const std::int64_t index = tag.Index();
    if (natural.bitAddressed) {
        return {index / 8 * 8, byteCount * 8, 0, byteCount, limit, true, natural.size};
    }
    const std::int64_t offset = tag.ByteOffset() - index * natural.size;
    const std::int64_t count = (natural.size + offset + byteCount - 1) / natural.size;
    return {index, count, offset, count * natural.size, limit, false, natural.size};
}

// The largest natural item of any data type (int64, uint64, double).
constexpr std::int64_t kLargestNaturalItem = 8;

// Bytes of WriteTag's buffer: the whole items the write covers, and never
// less than the tag's data after the offset into its first item, which is
// less than one natural item.
std::int64_t WriteBufferBytes(const RequestPlan& plan) {
    return std::max(plan.storageSize + kLargestNaturalItem, plan.writeItems * plan.naturalSize);
}

// Bytes of scratch space a tag's reads and writes need (see ReadItems and
// WriteTag).
std::size_t ScratchBytesFor(const RequestPlan& plan) {
    return static_cast<std::size_t>(std::max(plan.read.bytes, WriteBufferBytes(plan)));
}

// The host's value is the device data as it stands: no modifier, transform
// or bit packing changes it on the way, and it has the data's size.
bool IsPlainValue(const ProtgenTag& tag, const NaturalItems& natural) {
    return !natural.bitAddressed && !IsBooleanTag(tag) && tag.Modifiers().empty() &&
           !natural.memoryType.customTransform && tag.Size() == tag.StorageSize();
}

}  // namespace

TAVO_RARELY_CALLED RequestPlan ProtgenProtocol::MakePlan(ITag* tag) {
    const ProtgenTag& t = AsProtgenTag(tag);
    const NaturalItems natural = NaturalItemsOf(t);
    RequestPlan plan;
    plan.naturalSize = natural.size;
    plan.bitAddressed = natural.bitAddressed;
    plan.boolean = IsBooleanTag(t);
    plan.bitReads = UsesBitReads(tag);
    plan.bitWrites = UsesBitWrites(tag);
    plan.preRead = NeedsPreRead(tag);
    plan.writeLimit = RequestLimit(GetMaxElementsPerRequest(tag, true));

    const std::int64_t N = natural.size;
    plan.index = t.Index();
    // Asked once: the bit addresses below are built on it.
    const std::int64_t byteOffset = t.ByteOffset();
    plan.offset = natural.bitAddressed ? 0 : byteOffset - plan.index * N;
    plan.storageSize = t.StorageSize();
    plan.writeItems = natural.bitAddressed ? t.Size() : (plan.storageSize + plan.offset + N - 1) / N;
    plan.bitAddress = byteOffset * 8 + (plan.boolean ? t.BitOffset() : 0);
    plan.endBitAddress = plan.bitAddress + (plan.boolean ? std::int64_t{t.Size()} : plan.storageSize * 8);

    plan.read = SpanOf(t, natural, plan.storageSize, RequestLimit(GetMaxElementsPerRequest(tag, false)));

    plan.plainValue = IsPlainValue(t, natural);
    plan.plainWrite = plan.plainValue && !plan.preRead && !plan.bitWrites && plan.offset == 0 &&
                      plan.storageSize == plan.writeItems * N && !HasDeviceSwaps(natural.memoryType);
    return plan;
}

const RequestPlan& ProtgenProtocol::PlanOf(ITag* tag) {
    PlannedTag& t = AsPlannedTag(tag);
    const RequestPlan* plan = t.Plan();
    return plan != nullptr ? *plan : t.KeepPlan(MakePlan(tag));
}

ITag* ProtgenProtocol::CreateTag(const char* specification) {
    ITag* tag = ProtocolBase::CreateTag(specification);
    if (tag != nullptr && Scratch(ScratchBytesFor(PlanOf(tag))) == nullptr) {
        DeleteTag(tag);
        Refuse(kScratchBufferUnavailable);
        return nullptr;
    }
    return tag;
}

std::uint8_t* ProtgenProtocol::Scratch(std::size_t bytes) noexcept {
    // Room for the bytes wherever the cache line starts in the vector.
    const std::size_t room = bytes + kScratchAlignment - 1;
    if (scratch_.size() < room) {
        try {
            scratch_.resize(room);
        } catch (...) {
            return nullptr;
        }
        void* start = scratch_.data();
        std::size_t space = scratch_.size();
        scratchStart_ = static_cast<std::uint8_t*>(std::align(kScratchAlignment, bytes, start, space));
    }
    return scratchStart_;
}

bool ProtgenProtocol::ReadItems(ITag* tag, const ItemSpan& span, const std::uint8_t*& bytes) {
    std::uint8_t* const buffer = Scratch(static_cast<std::size_t>(span.bytes));
    if (buffer == nullptr) {
        return Refuse(kScratchBufferUnavailable);
    }
    const MemoryType& memoryType = *AsProtgenTag(tag).GetMemoryType();
    // Where the device may leave bytes of a request unwritten, they read as zero.
    if (!memoryType.readFillsRequest) {
        std::memset(buffer, 0, static_cast<std::size_t>(span.bytes));
    }

    const bool read =
        RequestInPieces(span.index, span.count, span.limit, RequestStep{span.bits, span.itemSize}, buffer,
                        [&](std::int32_t at, void* data, std::int32_t n) { return ReadElements(tag, at, data, n); });
    if (!read || !DeviceSwap(tag, buffer, static_cast<std::int32_t>(span.bytes))) {
        return false;
    }
    bytes = buffer + span.offset;
    return true;
}

bool ProtgenProtocol::ReadRawBytes(ITag* tag, void* destination, std::int32_t byteCount) {
    if (byteCount < 0) {
        return Refuse(kNegativeByteCount);
    }
    const ProtgenTag& t = AsProtgenTag(tag);
    const NaturalItems natural = NaturalItemsOf(t);
    const ItemSpan span = SpanOf(t, natural, byteCount, RequestLimit(GetMaxElementsPerRequest(tag, false)));
    const std::uint8_t* bytes = nullptr;
    if (!ReadItems(tag, span, bytes)) {
        return false;
    }
    std::memcpy(destination, bytes, static_cast<std::size_t>(byteCount));
    return true;
}

// The requests of ReadRawBytes for the whole value, as planned, converted
// straight from the scratch space into the host's value.
bool ProtgenProtocol::ReadTag(ITag* tag, void* value) {
    const RequestPlan& plan = PlanOf(tag);
    if (plan.bitReads) {
        return ProtocolBase::ReadTag(tag, value);
    }
    const std::uint8_t* bytes = nullptr;
    if (!ReadItems(tag, plan.read, bytes)) {
        return false;
    }
    if (plan.plainValue) {
        if (plan.storageSize != 0) {
            std::memcpy(value, bytes, static_cast<std::size_t>(plan.storageSize));
        }
        return true;
    }
    if (!tag->Convert(bytes, value, false)) {
        return Refuse(kReadConversionError);
    }
    return true;
}

bool ProtgenProtocol::ReadBits(ITag* tag, void* buffer, std::int32_t bitCount) {
    return RequestInPieces(BitAddress(*tag), bitCount, RequestLimit(GetMaxBitsPerRequest(tag, false)), kBitSteps,
                           static_cast<std::uint8_t*>(buffer),
                           [&](std::int32_t at, void* data, std::int32_t n) { return ReadBitsRaw(tag, at, data, n); });
}

bool ProtgenProtocol::WriteBits(ITag* tag, const void* buffer, std::int32_t bitCount) {
    return RequestInPieces(
        BitAddress(*tag), bitCount, RequestLimit(GetMaxBitsPerRequest(tag, true)), kBitSteps,
        static_cast<const std::uint8_t*>(buffer),
        [&](std::int32_t at, const void* data, std::int32_t n) { return WriteBitsRaw(tag, at, data, n); });
}

bool ProtgenProtocol::NeedsPreRead(ITag* tag) {
    if (UsesBitWrites(tag)) {
        return false;
    }
    const ProtgenTag& t = AsProtgenTag(tag);
    const NaturalItems natural = NaturalItemsOf(t);
    return t.Subindex() != 0 || t.Size() % natural.size != 0 || (IsBooleanTag(t) && !natural.bitAddressed);
}

// Fetches the items a write covers only in part, so that their other bytes
// or bits are written back unchanged: the first and the last, in one request
// when both are partial and the covered items fit one.
bool ProtgenProtocol::PreReadPartialItems(ITag* tag, const RequestPlan& plan, std::uint8_t* buffer) {
    const std::int64_t N = plan.naturalSize;
    const std::int64_t items = plan.writeItems;
    const bool headPartial = plan.offset != 0 || plan.bitAddress % 8 != 0;
    bool tailPartial = (plan.storageSize + plan.offset) % N != 0 || plan.endBitAddress % 8 != 0;
    const auto i = static_cast<std::int32_t>(plan.index);
    const auto n = static_cast<std::int32_t>(items);
    bool read = true;
    if (headPartial && n == 1) {
        read = ReadElements(tag, i, buffer, 1);
        tailPartial = false;
    } else if (headPartial && n > 1 && tailPartial && n < GetMaxElementsPerRequest(tag, true) &&
               n < GetMaxPreReadElements(tag)) {
        read = ReadElements(tag, i, buffer, n);
        tailPartial = false;
    } else if (headPartial) {
        read = ReadElements(tag, i, buffer, 1);
    }
    if (read && tailPartial) {
        read = ReadElements(tag, i + n - 1, buffer + (items - 1) * N, 1);
    }
    return read && DeviceSwap(tag, buffer, static_cast<std::int32_t>(items * N));
}

bool ProtgenProtocol::WriteTag(ITag* tag, const void* value) {
    const MemoryType& memoryType = *AsProtgenTag(tag).GetMemoryType();
    if (memoryType.readOnly) {
        return Refuse(kWritingToReadOnlyType);
    }
    const RequestPlan& plan = PlanOf(tag);
    const std::int64_t N = plan.naturalSize;
    const std::int64_t index = plan.index;
    const std::int64_t offset = plan.offset;
    const std::int64_t items = plan.writeItems;
    if (index - 1 + items > memoryType.maxIndex) {
        return Refuse(kWritingAfterEndOfMemoryType);
    }
    const RequestStep step{plan.bitAddressed, plan.naturalSize};
    auto writeItems = [&](const std::uint8_t* data) {
        return RequestInPieces(
            index, items, plan.writeLimit, step, data,
            [&](std::int32_t at, const void* piece, std::int32_t n) { return WriteElements(tag, at, piece, n); });
    };
    // The host's value is already the device data of whole items.
    if (plan.plainWrite) {
        return writeItems(static_cast<const std::uint8_t*>(value));
    }

    std::uint8_t* const buffer = Scratch(static_cast<std::size_t>(WriteBufferBytes(plan)));
    if (buffer == nullptr) {
        return Refuse(kScratchBufferUnavailable);
    }
    // Bytes that neither the conversion nor a pre-read fills go to the device
    // as zero; a value that covers whole items fills them all itself.
    if (plan.boolean || offset != 0 || plan.storageSize != items * N) {
        std::memset(buffer, 0, static_cast<std::size_t>(items * N));
    }

    if (plan.preRead && !PreReadPartialItems(tag, plan, buffer)) {
        return false;
    }

    if (!tag->Convert(value, buffer + offset, true)) {
        return Refuse(kWriteConversionError);
    }
    if (plan.bitWrites) {
        return WriteBits(tag, buffer + offset, static_cast<std::int32_t>(plan.endBitAddress - plan.bitAddress));
    }
    if (!DeviceSwap(tag, buffer, static_cast<std::int32_t>(items * N))) {
        return false;
    }
    return writeItems(buffer);
}

bool ProtgenProtocol::WriteBlock(ITag* tag, const void* data, std::int32_t byteCount) {
    const ProtgenTag& t = AsProtgenTag(tag);
    const std::int32_t N = NaturalItemsOf(t).size;
    if (t.Subindex() != 0 || byteCount < 0 || byteCount % N != 0) {
        return Refuse(kWritingBlockNotOnBoundary);
    }
    return WriteElements(tag, t.Index(), data, byteCount / N);
}

bool ProtgenProtocol::ReadTags(ITag** tags, std::int32_t count, void* values) {
    const std::size_t entries = static_cast<std::size_t>(std::max(count, 0));
    WorkBuffer<kReadTagsResultsStackBytes> results(entries * sizeof(std::int32_t));
    if (results.Data() == nullptr) {
        return Refuse(kScratchBufferUnavailable);
    }
    std::int32_t* resultArray = entries != 0 ? reinterpret_cast<std::int32_t*>(results.Data()) : nullptr;
    return ReadTagsWithResults(tags, count, values, resultArray);
}

bool ProtgenProtocol::ReadTagsWithResults(ITag** tags, std::int32_t count, void* values, std::int32_t* results) {
    std::int64_t total = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        total += tags[k]->StorageSize();
    }
    WorkBuffer<kReadTagsRawStackBytes> raw(static_cast<std::size_t>(total));
    if (raw.Data() == nullptr) {
        return Refuse(kScratchBufferUnavailable);
    }
    if (!ReadDatagram(tags, count, raw.Data(), results)) {
        return false;
    }
    auto* value = static_cast<std::uint8_t*>(values);
    const std::uint8_t* rawPosition = raw.Data();
    for (std::int32_t k = 0; k < count; ++k) {
        ITag* tag = tags[k];
        std::memset(value, 0, static_cast<std::size_t>(tag->Size()));
        if (results[k] == kErrorNone && !tag->Convert(rawPosition, value, false)) {
            results[k] = kErrorConversion;
        }
        value += tag->Size();
        rawPosition += tag->StorageSize();
    }
    return true;
}

template <class OnItem, class OnWhole>
bool ProtgenProtocol::AccessArrayItem(ITag* tag, std::int32_t item, OnItem onItem, OnWhole onWhole) {
    if (!CheckArrayItem(tag, item)) {
        return false;
    }
    if (!SupportsItemAccess()) {
        return onWhole();
    }
    return Shielded(false, [&] {
        BoundaryHandle<ITag> copy(tag->Clone());
        if (copy == nullptr) {
            return Refuse(kAllocationFailed);
        }
        if (!AsProtgenTag(copy.get()).SelectItem(item)) {
            return onWhole();
        }
        return onItem(copy.get());
    });
}

bool ProtgenProtocol::ReadArrayItem(ITag* tag, std::int32_t item, void* value) {
    return AccessArrayItem(
        tag, item, [&](ITag* narrowed) { return ReadTag(narrowed, value); },
        [&] { return ReadArrayItemWhole(tag, item, value); });
}

bool ProtgenProtocol::WriteArrayItem(ITag* tag, std::int32_t item, const void* value) {
    return AccessArrayItem(
        tag, item, [&](ITag* narrowed) { return WriteTag(narrowed, value); },
        [&] { return WriteArrayItemWhole(tag, item, value); });
}

}  // namespace tavo
