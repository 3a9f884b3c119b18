#pragma once
/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
// The tag interface: the host's and the framework's handle for one value.
//
// Slot order is binding (the host calls by position). Slot 0 is the deleting
// destructor realised as Destroy(flags), as for every boundary object
// (IInterface.h). ITag holds slots 0 to 11; the library's tag classes append
// slots 12 and 13 (ITagBaseSlots) and 14 and 15 (IProtgenTagSlots), so none
// of them may declare a virtual destructor. Every slot uses the calling
// convention of CallingConvention.h.
//
// Ownership: tags made by a protocol's CreateTag belong to the protocol; a
// tag made by NewTag or Clone belongs to the caller, who releases it through
// Destroy (BoundaryHandle). The texts a tag returns live as long as the tag.
// A tag is used by one caller at a time and reports errors only through its
// own error text (TagBase).
//
// Two sizes describe a tag's value:
//  - Size(): bytes of the value in the host's layout, the buffer a host
//    passes to ReadTag and WriteTag. Booleans take one byte each.
//  - StorageSize(): bytes the value occupies on the device, from its byte
//    offset. For the types other than "boolean" and "boolean-" this equals
//    Size(); booleans are one bit each, so their storage is the bytes that
//    the bits from BitOffset() on span.

#include <cstdint>
#include <type_traits>

#include "boundary/CallingConvention.h"

namespace tavo {

class ITag {
public:
    virtual void* TAVO_SLOT_CALL Destroy(unsigned flags) = 0;                   // slot 0
    // A new tag with the same specification and address, owned by the caller.
    virtual ITag* TAVO_SLOT_CALL Clone() = 0;                                   // slot 1
    // First byte of the value, counted from the start of its memory type.
    virtual std::int32_t TAVO_SLOT_CALL ByteOffset() const = 0;                 // slot 2
    // First bit within that byte (0..7); meaningful for booleans only.
    virtual std::int32_t TAVO_SLOT_CALL BitOffset() const = 0;                  // slot 3
    // The zero-terminated specification text the tag was made from.
    virtual const char* TAVO_SLOT_CALL Specification() const = 0;               // slot 4
    // Data-type code (DataTypeCodes.h).
    virtual std::int32_t TAVO_SLOT_CALL DataType() const = 0;                   // slot 5
    virtual std::int32_t TAVO_SLOT_CALL Size() const = 0;                       // slot 6
    // Data-type code of one element of an array type; 0 for other types.
    virtual std::int32_t TAVO_SLOT_CALL ElementType() const = 0;                // slot 7
    virtual std::int32_t TAVO_SLOT_CALL StorageSize() const = 0;                // slot 8
    // toDevice: reads Size() bytes of host value at `source` and writes the
    // StorageSize() device bytes at `target`; of a boolean's bytes only its
    // own bits change, the neighbouring bits keep their values.
    // !toDevice: reads StorageSize() device bytes at `source` and writes
    // Size() bytes of host value at `target`.
    // Both buffers are the caller's and may be unaligned. False when the
    // value does not convert; a modifier that does not apply leaves
    // "Conversion error at: <modifier>" in the tag's error text.
    virtual bool TAVO_SLOT_CALL Convert(const void* source, void* target, bool toDevice) = 0;  // slot 9
    virtual bool TAVO_SLOT_CALL IsReadOnly() const = 0;                         // slot 10
    virtual bool TAVO_SLOT_CALL IsWriteOnly() const = 0;                        // slot 11

protected:
    ~ITag() = default;
};

// Slots 12 and 13, which the library's TagBase adds after ITag.
class ITagBaseSlots : public ITag {
public:
    // The conversion behind Convert (slot 9), with the same arguments.
    virtual bool TAVO_SLOT_CALL ConvertValue(const void* source, void* target, bool toDevice) = 0;  // slot 12
    // Applies the value modifier `name` to the value in `buffer`; false when
    // it does not apply.
    virtual bool TAVO_SLOT_CALL ApplyModifier(void* buffer, const char* name, bool toDevice) = 0;  // slot 13

protected:
    ~ITagBaseSlots() = default;
};

// Slots 14 and 15, which the library's ProtgenTag adds after its base class
// TagBase: a template over that base, as the base is the library's own class
// (it adds slots 12 and 13 and nothing else). A host sees the whole table as
// ITagSlots.
template <class TagBaseClass>
class IProtgenTagSlots : public TagBaseClass {
    static_assert(std::is_base_of_v<ITagBaseSlots, TagBaseClass>, "slots 14 and 15 follow slot 13");

public:
    // Hook for memory types whose device bytes need a transformation of
    // their own; false when the conversion must fail.
    virtual bool TAVO_SLOT_CALL DeviceTransform(void* buffer, bool toDevice) = 0;  // slot 14
    // Turns an array tag into the scalar tag of element `item`; false, and no
    // change, when the tag has no element type. Meant for a clone.
    virtual bool TAVO_SLOT_CALL SelectItem(std::int32_t item) = 0;  // slot 15

protected:
    ~IProtgenTagSlots() = default;
};

// All 16 slots, as a host calls them.
using ITagSlots = IProtgenTagSlots<ITagBaseSlots>;

}  // namespace tavo
