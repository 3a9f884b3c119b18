#pragma once
// A tag's request plan: where its device data lies in the natural items of
// its memory type and how reads and writes of its whole value reach the
// device. The read/write pipeline works it out once, when the tag is made,
// and keeps it in the tag, so that a read or write of a small value is a
// few indexed calls rather than the same questions asked of the tag and its
// memory type on every call.

#include <cstdint>

namespace tavo {

struct RequestPlan {
    std::int32_t naturalSize = 0;  // N: bytes per natural item; 1 in a bit-addressed memory type
    bool bitAddressed = false;     // the natural items are single bits
    bool boolean = false;          // the tag's type is "boolean" or "boolean-"
    bool bitReads = false;         // reads go through bit requests
    bool bitWrites = false;        // writes go through bit requests
    bool preRead = false;          // a write first fetches the items it covers only in part
    // The host's value is the tag's device data as it stands (same size, no
    // modifier, transform or bit packing): reads copy it out of the scratch
    // space as it is, and writes without a swap or pre-read hand it to the
    // device straight.
    bool plainValue = false;
    bool plainWrite = false;
    std::int32_t readLimit = 1;      // elements per read request
    std::int32_t writeLimit = 1;     // elements per write request
    std::int64_t index = 0;          // the tag's first natural item
    std::int64_t offset = 0;         // its first byte within that item (0 when bit-addressed)
    std::int64_t storageSize = 0;    // bytes of its device data
    std::int64_t writeItems = 0;     // natural items (bits) a write covers
    std::int64_t bitAddress = 0;     // first bit a write covers
    std::int64_t endBitAddress = 0;  // the bit after its last
    // The whole items a read of the value requests: the first, their number
    // and their bytes.
    std::int64_t readIndex = 0;
    std::int64_t readCount = 0;
    std::int64_t readBytes = 0;
};

}  // namespace tavo
