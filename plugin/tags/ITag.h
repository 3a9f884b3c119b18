#pragma once
// The tag interface: the host's and the framework's handle for one value.
//
// Slot order is binding (the host calls by position). Slot 0 is the deleting
// destructor realised as Destroy(flags), as for every boundary object
// (boundary/IInterface.h); TagBase adds slots 12 and 13 and ProtgenTag slots
// 14 and 15, so neither may declare a virtual destructor.
//
// Ownership: tags made by a protocol's CreateTag belong to the protocol; a
// tag made by NewTag or Clone belongs to the caller, who releases it through
// Destroy (BoundaryHandle). The texts a tag returns live as long as the tag.
// A tag is used by one caller at a time and reports errors only through its
// own error text (TagBase).

#include <cstdint>

namespace tavo {

class ITag {
public:
    virtual void* Destroy(unsigned flags) = 0;                             // slot 0
    virtual ITag* Clone() = 0;                                             // slot 1
    virtual std::int32_t ByteOffset() const = 0;                           // slot 2
    virtual std::int32_t BitOffset() const = 0;                            // slot 3
    virtual const char* Specification() const = 0;                         // slot 4
    virtual std::int32_t DataType() const = 0;                             // slot 5
    virtual std::int32_t Size() const = 0;                                 // slot 6
    virtual std::int32_t ElementType() const = 0;                          // slot 7
    virtual std::int32_t StorageSize() const = 0;                          // slot 8
    virtual bool Convert(const void* source, void* target, bool toDevice) = 0;  // slot 9
    virtual bool IsReadOnly() const = 0;                                   // slot 10
    virtual bool IsWriteOnly() const = 0;                                  // slot 11

protected:
    ~ITag() = default;
};

}  // namespace tavo
