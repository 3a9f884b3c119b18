#pragma once
// ProtgenProtocol: the generic protocol for memory types of natural items.
// It turns tag reads and writes into element requests (ReadElements and
// WriteElements, supplied by the concrete protocol), and answers the grouping
// questions from the tag's address and its memory type.
//
// It adds slots 84 to 91 and therefore has no virtual destructor either.

#include <cstdint>

#include "framework/ProtocolBase.h"

namespace tavo {

class ProtgenProtocol : public ProtocolBase {
public:
    IInterface* QueryInterface(const char* name) override;

    // Grouping rules and element limits (ProtgenProtocol_Grouping.cpp).
    bool CanShareRequest(ITag* first, ITag* other, bool write) override;
    std::int32_t GetMaxGroupTags(ITag* tag) override;
    std::int32_t GetMaxGroupBytes(ITag* tag) override;
    bool CanGroupTogether(ITag* a, ITag* b) override;
    bool CanJoinGroup(ITag** group, std::int32_t count, ITag* candidate) override;
    std::int32_t GetTagGroup(ITag* tag) override;
    bool UsesBitReads(ITag* tag) override;
    bool TagPrecedes(ITag* a, ITag* b) override;
    bool UsesBitWrites(ITag* tag) override;

    // Read/write pipeline (ProtgenProtocol_Pipeline.cpp).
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

    // Slots 84 to 91.
    virtual std::int32_t GetMaxElementsPerRequest(ITag* tag, bool write);                     // slot 84
    virtual std::int32_t GetMaxBitsPerRequest(ITag* tag, bool write);                         // slot 85
    virtual bool SupportsItemAccess();                                                        // slot 86
    virtual bool WriteElements(ITag* tag, std::int32_t index, const void* data, std::int32_t count) = 0;  // slot 87
    virtual bool ReadElements(ITag* tag, std::int32_t index, void* buffer, std::int32_t count) = 0;       // slot 88
    virtual bool WriteBitsRaw(ITag* tag, std::int32_t bitAddress, const void* data, std::int32_t bitCount);  // slot 89
    virtual bool ReadBitsRaw(ITag* tag, std::int32_t bitAddress, void* buffer, std::int32_t bitCount);      // slot 90
    virtual bool ReadDatagram(ITag** tags, std::int32_t count, void* buffer, std::int32_t* results);       // slot 91

    // Applies the memory type's byte swaps to a raw device buffer; false after
    // recording the error when the buffer does not fit a swap.
    bool DeviceSwap(ITag* tag, void* buffer, std::int32_t byteCount);

protected:
    ProtgenProtocol() = default;
    ~ProtgenProtocol() = default;
};

}  // namespace tavo
