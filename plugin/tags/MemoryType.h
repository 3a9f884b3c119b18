#pragma once
// The shape of a memory type and of a model family, as tags and the
// read/write pipeline see them. The rows of the catalogue are data of their
// own (catalogue/); tags only hold non-owning pointers to these records,
// which stay valid because a catalogue never changes after it is built.

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// The largest memory of any panel's catalogue, in bytes: no tag's device
// data can be larger, so a tag that asks for more is refused when it is made.
inline constexpr std::int64_t kLargestMemoryBytes = 16384;

struct MemoryType {
    std::string name;                       // compared exactly, case-sensitive
    std::int32_t naturalType = 1;           // data-type code of one item ("boolean")
    std::uint32_t allowedTypes = 0x3fffff;  // bit (code - 1) set: code allowed
    bool deviceSwap2 = false;
    bool deviceSwap4 = false;
    bool deviceSwap8 = false;
    bool bitWrites = false;
    bool readOnly = false;
    bool writeOnly = false;
    bool groupable = false;
    bool customTransform = false;
    std::int32_t maxReadElements = 0;
    std::int32_t maxWriteElements = 0;
    std::int32_t minIndex = 0;
    std::int32_t maxIndex = 0;
    bool bitReads = false;
    // The device writes every byte of a read request (a plain memory), so
    // the pipeline need not clear its buffer first.
    bool readFillsRequest = false;
};

struct ModelFamily {
    std::string name;
    std::int32_t maxGroupTags = 0;
    std::int32_t maxGroupBytes = 0;
    std::vector<MemoryType> memoryTypes;

    // Appends a copy unless an entry of that name is present already.
    bool AddMemoryType(const MemoryType& entry);
    // The first entry whose name equals `name` exactly, or null.
    const MemoryType* FindMemoryType(const std::string& name) const;
};

}  // namespace tavo
