#pragma once
// ProtgenTag: the specification text, the data type, the address in a memory
// type and the references into the catalogue, with the addressing built on
// them.
//
// Adds slots 14 (DeviceTransform) and 15 (SelectItem) after TagBase's, as
// declared in boundary/ITag.h (IProtgenTagSlots), so it declares no virtual
// destructor; the final tag class destroys the object.
// The memory type and model family are not owned: the catalogue outlives
// every tag made from it.

#include <cstdint>
#include <string>

#include "tags/MemoryType.h"
#include "tags/ParseDataType.h"
#include "tags/TagBase.h"

namespace tavo {

inline constexpr const char* kIndexOutOfRange = "Index out of range";
inline constexpr const char* kSubindexInvalid = "Subindex invalid";

class ProtgenTag : public IProtgenTagSlots<TagBase> {
public:
    std::int32_t ByteOffset() const override;                                     // slot 2
    std::int32_t BitOffset() const override;                                      // slot 3
    const char* Specification() const override;                                   // slot 4
    std::int32_t DataType() const override;                                       // slot 5
    std::int32_t Size() const override;                                           // slot 6
    std::int32_t ElementType() const override;                                    // slot 7
    std::int32_t StorageSize() const override;                                    // slot 8
    bool IsReadOnly() const override;                                             // slot 10
    bool IsWriteOnly() const override;                                            // slot 11
    bool ConvertValue(const void* source, void* target, bool toDevice) override;  // slot 12
    bool DeviceTransform(void* buffer, bool toDevice) override;                   // slot 14
    bool SelectItem(std::int32_t item) override;                                  // slot 15

    // Places a tag whose specification a protocol's parser has read: its
    // model family and memory type, its data type, then the address field
    // as ParseAddress reads and checks it. The one way a parser sets what it
    // parsed; false after SetErrorText with the reason.
    bool SetParsedAddress(const ModelFamily& family, const MemoryType& memoryType, ParsedDataType type,
                          const std::string& addressField);

    // The natural items the tag's device data covers from its index on (in
    // a bit-addressed memory type, its bits); 0 without a memory type.
    std::int64_t ItemsTouched() const;

    std::int32_t Group() const { return group_; }
    std::int32_t Index() const { return index_; }
    std::int32_t Subindex() const { return subindex_; }
    const MemoryType* GetMemoryType() const { return memoryType_; }
    const ModelFamily* GetModelFamily() const { return modelFamily_; }

protected:
    explicit ProtgenTag(std::string specification);
    ProtgenTag(const ProtgenTag&) = default;
    ProtgenTag& operator=(const ProtgenTag&) = default;
    ~ProtgenTag() = default;

    // Byte size of one natural item of the memory type (0 without one).
    std::int32_t NaturalSize() const;
    // True when the memory type is bit-addressed.
    bool NaturalIsBoolean() const;
    // ConvertValue for a memory type with customTransform.
    bool ConvertWithTransform(const void* source, void* target, bool toDevice);

    std::string specification_;
    std::int32_t group_ = -1;
    std::int32_t dataType_ = 0;
    std::int32_t size_ = 0;
    std::int32_t elementType_ = 0;
    std::int32_t index_ = 0;
    std::int32_t subindex_ = 0;
    const MemoryType* memoryType_ = nullptr;
    const ModelFamily* modelFamily_ = nullptr;

private:
    // Sets index and subindex from an address field ("index[.subindex]") and
    // checks them against the memory type, including that the data ends
    // within a memory type that has a range of indexes; needs the data type,
    // size and memory type set. False after SetErrorText with the reason.
    bool ParseAddress(const std::string& text);
};

}  // namespace tavo
