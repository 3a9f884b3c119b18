#pragma once
// A tag's request plan: where its device data lies in the natural items of
// its memory type and how reads and writes of its whole value reach the
// device. The read/write pipeline works it out once, when the tag is made,
// and keeps it in the tag (PlannedTag), so that a read or write of a small
// value is a few indexed calls rather than the same questions asked of the
// tag and its memory type on every call.

#include <cstdint>

namespace tavo {

// The whole natural items (in a bit-addressed memory type, whole bytes of
// bits) that a read requests, and how.
struct ItemSpan {
    std::int64_t index = 0;     // the first item (bit)
    std::int64_t count = 0;     // items (bits)
    std::int64_t offset = 0;    // the tag's first byte in the buffer
    std::int64_t bytes = 0;     // bytes of the buffer
    std::int32_t limit = 1;     // items (bits) per request
    bool bits = false;          // bit-addressed
    std::int32_t itemSize = 0;  // bytes of one item
};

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
    std::int32_t writeLimit = 1;     // elements per write request
    std::int64_t index = 0;          // the tag's first natural item
    std::int64_t offset = 0;         // its first byte within that item (0 when bit-addressed)
    std::int64_t storageSize = 0;    // bytes of its device data
    std::int64_t writeItems = 0;     // natural items (bits) a write covers
    std::int64_t bitAddress = 0;     // first bit a write covers
    std::int64_t endBitAddress = 0;  // the bit after its last
    ItemSpan read;                   // what a read of the whole value requests
};

}  // namespace tavo
