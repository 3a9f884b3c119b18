#pragma once
// ProtgenProtocol: the generic protocol for memory types of natural items.
// It turns tag reads and writes into element requests (ReadElements and
// WriteElements, supplied by the concrete protocol), and answers the grouping
// questions from the tag's address and its memory type.
//
// It adds slots 84 to 91 (declared in boundary/IProtocol.h as
// IProtgenProtocolSlots) and therefore has no virtual destructor either.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/ProtocolBase.h"
#include "framework/RequestPlan.h"

namespace tavo {

class ProtgenProtocol : public IProtgenProtocolSlots<ProtocolBase> {
public:
    IInterface* QueryInterface(const char* name) override;
    // ProtocolBase's, then the scratch space grows to what the new tag's
    // reads and writes need; a tag it cannot be had for is refused (code 0).
    ITag* CreateTag(const char* specification) override;

    // Grouping rules and element limits (ProtgenProtocolGrouping.cpp).
    bool CanShareRequest(ITag* first, ITag* other, bool write) override;
    std::int32_t GetMaxGroupTags(ITag* tag) override;
    std::int32_t GetMaxGroupBytes(ITag* tag) override;
    bool CanGroupTogether(ITag* a, ITag* b) override;
    bool CanJoinGroup(ITag** group, std::int32_t count, ITag* candidate) override;
    std::int32_t GetTagGroup(ITag* tag) override;
    bool UsesBitReads(ITag* tag) override;
    bool TagPrecedes(ITag* a, ITag* b) override;
    bool UsesBitWrites(ITag* tag) override;

    // Read/write pipeline (ProtgenProtocolPipeline.cpp).
    bool ReadTag(ITag* tag, void* value) override;
    bool WriteTag(ITag* tag, const void* value) override;
    bool ReadRawBytes(ITag* tag, void* buffer, std::int32_t byteCount) override;
    bool WriteBlock(ITag* tag, const void* data, std::int32_t byteCount) override;
    bool ReadTags(ITag** tags, std::int32_t count, void* values) override;
    bool ReadTagsWithResults(ITag** tags, std::int32_t count, void* values, std::int32_t* results) override;
    bool ReadBits(ITag* tag, void* buffer, std::int32_t bitCount) override;
    bool NeedsPreRead(ITag* tag) override;
    bool WriteBits(ITag* tag, const void* buffer, std::int32_t bitCount) override;
    bool ReadArrayItem(ITag* tag, std::int32_t item, void* value) override;
    bool WriteArrayItem(ITag* tag, std::int32_t item, const void* value) override;

    // IProtgenProtocolSlots: WriteElements (slot 87) and ReadElements
    // (slot 88) are left to the concrete protocol.
    std::int32_t GetMaxElementsPerRequest(ITag* tag, bool write) override;                                    // slot 84
    std::int32_t GetMaxBitsPerRequest(ITag* tag, bool write) override;                                        // slot 85
    bool SupportsItemAccess() override;                                                                       // slot 86
    bool WriteBitsRaw(ITag* tag, std::int32_t bitAddress, const void* data, std::int32_t bitCount) override;  // slot 89
    bool ReadBitsRaw(ITag* tag, std::int32_t bitAddress, void* buffer, std::int32_t bitCount) override;       // slot 90
    bool ReadDatagram(ITag** tags, std::int32_t count, void* buffer, std::int32_t* results) override;         // slot 91

    // Applies the memory type's byte swaps to a raw device buffer; false after
    // recording the error when the buffer does not fit a swap.
    bool DeviceSwap(ITag* tag, void* buffer, std::int32_t byteCount);

protected:
    ProtgenProtocol() = default;
    ~ProtgenProtocol() = default;

private:
    // Reads the span into the scratch space, in requests as large as the
    // memory type allows, and applies its byte swaps. `bytes` then points
    // at the tag's first byte. False after recording the error.
    bool ReadItems(ITag* tag, const ItemSpan& span, const std::uint8_t*& bytes);

    // WriteTag's pre-read into its buffer of whole items, with the memory
    // type's byte swaps applied. False after recording the error.
    bool PreReadPartialItems(ITag* tag, const RequestPlan& plan, std::uint8_t* buffer);

    // An array item through a copy of the tag narrowed to it (`onItem`), or
    // through the whole array (`onWhole`) where the protocol or the tag
    // cannot narrow. A copy that cannot be made is refused with code 0.
    template <class OnItem, class OnWhole>
    bool AccessArrayItem(ITag* tag, std::int32_t item, OnItem onItem, OnWhole onWhole);

    // The tag's request plan, worked out now when the tag has none (a tag
    // this protocol did not make, or one whose address changed).
    const RequestPlan& PlanOf(ITag* tag);
    RequestPlan MakePlan(ITag* tag);

    // At least `bytes` of scratch space: it grows here only for a tag that
    // CreateTag did not make. Null when memory runs out.
    std::uint8_t* Scratch(std::size_t bytes) noexcept;

    // The working buffer of every read and write. The host calls a protocol
    // object one call at a time, so one is enough; it is sized as tags are
    // created, so that reads and writes of any size do not allocate. Its
    // usable part starts on a cache line: the device copies into it at full
    // speed wherever the heap placed the vector.
    static constexpr std::size_t kScratchAlignment = 64;
    std::vector<std::uint8_t> scratch_;
    std::uint8_t* scratchStart_ = nullptr;
};

}  // namespace tavo
