#pragma once
/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
// The protocol interface family, IProtocol to IProtocol7 (slots 0 to 80),
// and the slots 81 to 91 that the framework classes append: 92 operations
// that the host calls by slot position (slot 0 is IInterface::Destroy).
//
// Contract:
//  - Each version derives from the previous one and appends; never insert an
//    operation in the middle of the chain. No overloads, no destructors here
//    (see IInterface.h for why). Every slot uses the calling convention of
//    CallingConvention.h (thiscall on 32-bit Windows).
//  - The host calls one protocol object one call at a time. No operation
//    throws; failures return false, 0 or null and leave a code and a text in
//    the protocol's error state (GetLastErrorCode/GetLastErrorText), except
//    for operations that only answer a question (the Extension slots,
//    CanGroupTogether and the like), which leave it untouched.
//  - Texts passed in are zero-terminated and read during the call only.
//    Texts returned are zero-terminated, owned by the protocol object and
//    stay valid until the next call that changes them. Texts written into a
//    caller's buffer are cut to its size and end with a zero inside it,
//    except GetInfoText's, which carries no zero (see there).
//  - Buffers passed in belong to the caller, may be unaligned and are used
//    during the call only. Their sizes are stated per slot in terms of the
//    tag's Size() (the host's value) and StorageSize() (the device's bytes),
//    see ITag.h.
//  - Tags passed in belong to the protocol (CreateTag) or to the caller
//    (NewTag); the protocol never keeps a pointer to a tag it does not own.
//  - Values cross in the host's byte order (least significant byte first);
//    booleans are one byte each; strings and binaries carry no terminator.
//  - Time stamps are milliseconds since 1970-01-01 UTC; a stamped read
//    writes the caller's time (a null time pointer is allowed) only when
//    the read succeeded.
//  - The purpose of the Extension, event-channel, alarm, trend and object
//    slots is not the library's; their opaque arguments are pointer-sized.
//
// Three questions a host asks before it reads several tags, told apart:
//  - "share a request" (CanShareRequest, slot 7): `other` is served by the
//    same element request as `first`, one read of consecutive items of one
//    memory type from `first` on, no longer than GetMaxElementsPerRequest.
//  - "group together" (CanGroupTogether, slot 16): two tags may stand in one
//    group, a set of tags that the host reads together although they share
//    no request; GetTagGroup (slot 38) is a tag's group number.
//  - "join a group" (CanJoinGroup, slot 32): a candidate may be added to a
//    group that already holds `count` tags: it groups together with the
//    first, the group stays below GetMaxGroupTags (slot 14) tags and within
//    GetMaxGroupBytes (slot 15) bytes of storage.
//  TagPrecedes (slot 43) is the order in which a host sorts tags before it
//  asks these questions; FollowsDirectly(a, b) (slot 44) says that a's
//  first bit is the bit just after b's last.

#include <cstdint>
#include <type_traits>

#include "boundary/CallingConvention.h"
#include "boundary/ControlCode.h"
#include "boundary/IInterface.h"
#include "boundary/ITag.h"

namespace tavo {

using TimeStampMs = std::uint64_t;

class IProtocol : public IInterface {
public:
    // Replaces the parameter sets; a refused text changes nothing.
    virtual bool TAVO_SLOT_CALL Configure(const char* configuration) = 0;                      // slot 4
    // A new tag owned by the protocol until DeleteTag or the protocol's end;
    // null when the specification is refused.
    virtual ITag* TAVO_SLOT_CALL CreateTag(const char* specification) = 0;                     // slot 5
    // Destroys a tag made by CreateTag; null does nothing.
    virtual void TAVO_SLOT_CALL DeleteTag(ITag* tag) = 0;                                      // slot 6
    virtual bool TAVO_SLOT_CALL CanShareRequest(ITag* first, ITag* other, bool write) = 0;     // slot 7
    virtual bool TAVO_SLOT_CALL Start() = 0;                                                   // slot 8
    virtual bool TAVO_SLOT_CALL Stop() = 0;                                                    // slot 9
    // value: Size() bytes, written with the host's value on success.
    virtual bool TAVO_SLOT_CALL ReadTag(ITag* tag, void* value) = 0;                           // slot 10
    // value: Size() bytes, read.
    virtual bool TAVO_SLOT_CALL WriteTag(ITag* tag, const void* value) = 0;                    // slot 11
    // buffer: byteCount bytes, written with the device's bytes from the
    // tag's ByteOffset() on (StorageSize() for the tag itself).
    virtual bool TAVO_SLOT_CALL ReadRawBytes(ITag* tag, void* buffer, std::int32_t byteCount) = 0;  // slot 12
    // data: byteCount device bytes, written from the start of the tag's
    // natural item; the tag must start on an item and byteCount must be a
    // whole number of items.
    virtual bool TAVO_SLOT_CALL WriteBlock(ITag* tag, const void* data, std::int32_t byteCount) = 0;  // slot 13
    virtual std::int32_t TAVO_SLOT_CALL GetMaxGroupTags(ITag* tag) = 0;                        // slot 14
    virtual std::int32_t TAVO_SLOT_CALL GetMaxGroupBytes(ITag* tag) = 0;                       // slot 15
    virtual bool TAVO_SLOT_CALL CanGroupTogether(ITag* a, ITag* b) = 0;                        // slot 16
    // tags: `count` tags. values: the Size() bytes of each tag, one after
    // the other in the order of `tags`.
    virtual bool TAVO_SLOT_CALL ReadTags(ITag** tags, std::int32_t count, void* values) = 0;   // slot 17
    virtual const char* TAVO_SLOT_CALL GetProtocolName() = 0;                                  // slot 18
    virtual const char* TAVO_SLOT_CALL GetProtocolAlias() = 0;                                 // slot 19
    virtual std::int32_t TAVO_SLOT_CALL GetLastErrorCode() = 0;                                // slot 20
    virtual const char* TAVO_SLOT_CALL GetLastErrorText() = 0;                                 // slot 21
    virtual std::int32_t TAVO_SLOT_CALL GetProtocolVersion() = 0;                              // slot 22
    virtual std::int32_t TAVO_SLOT_CALL GetProtocolSubtype() = 0;                              // slot 23
    virtual const char* TAVO_SLOT_CALL GetDescription() = 0;                                   // slot 24
    // output: `size` bytes. Writes at most `size` characters of the text and
    // NO terminating zero, by design: a caller that wants a zero-terminated
    // text passes one byte less than it has and adds the zero after the
    // returned count. Returns the characters written; 0 for a null buffer
    // or a size of 0 or less.
    virtual std::int32_t TAVO_SLOT_CALL GetInfoText(char* output, std::int32_t size) = 0;      // slot 25
    // May be null when the protocol has no description.
    virtual const char* TAVO_SLOT_CALL GetXmlDescription() = 0;                                // slot 26
    virtual bool TAVO_SLOT_CALL OmitServiceInfo() = 0;                                         // slot 27
    virtual const char* TAVO_SLOT_CALL GetInstanceName() = 0;                                  // slot 28
    // Copied; null or "" goes back to the protocol name.
    virtual void TAVO_SLOT_CALL SetInstanceName(const char* name) = 0;                         // slot 29
    // True when the command word is known. output: `size` bytes; every
    // answer written ends with a zero inside it, a size of 0 writes nothing,
    // an unknown command leaves the buffer untouched.
    virtual bool TAVO_SLOT_CALL ConsoleCommand(const char* line, char* output, std::int32_t size) = 0;  // slot 30
    // The codes and their data blocks: ControlCode.h.
    virtual bool TAVO_SLOT_CALL Control(ControlCode code, void* data) = 0;                     // slot 31

protected:
    ~IProtocol() = default;
};

class IProtocol2 : public IProtocol {
public:
    // group: `count` tags, its first tag read even when count is 0.
    virtual bool TAVO_SLOT_CALL CanJoinGroup(ITag** group, std::int32_t count, ITag* candidate) = 0;  // slot 32
    // As ReadTags; results: `count` codes, 1 for each tag read and converted,
    // else the tag's error code. Each value is zeroed before it is filled.
    virtual bool TAVO_SLOT_CALL ReadTagsWithResults(ITag** tags, std::int32_t count, void* values,
                                                    std::int32_t* results) = 0;                // slot 33
    virtual bool TAVO_SLOT_CALL Extension34() = 0;                                             // slot 34
    virtual std::int32_t TAVO_SLOT_CALL Extension35(void* argument) = 0;                       // slot 35
    virtual bool TAVO_SLOT_CALL Extension36() = 0;                                             // slot 36
    virtual std::int32_t TAVO_SLOT_CALL Extension37(void* argument) = 0;                       // slot 37

protected:
    ~IProtocol2() = default;
};

class IProtocol3 : public IProtocol2 {
public:
    virtual std::int32_t TAVO_SLOT_CALL GetTagGroup(ITag* tag) = 0;                            // slot 38
    virtual bool TAVO_SLOT_CALL UsesBitReads(ITag* tag) = 0;                                   // slot 39
    // buffer: the bytes that bitCount bits from the tag's bit address span
    // (StorageSize() for the whole tag); the bits are written at their
    // device positions, the first at bit BitOffset() of byte 0.
    virtual bool TAVO_SLOT_CALL ReadBits(ITag* tag, void* buffer, std::int32_t bitCount) = 0;  // slot 40
    virtual std::int32_t TAVO_SLOT_CALL Extension41(void* argument) = 0;                       // slot 41
    virtual std::int32_t TAVO_SLOT_CALL GetMaxPreReadElements(ITag* tag) = 0;                  // slot 42
    virtual bool TAVO_SLOT_CALL TagPrecedes(ITag* a, ITag* b) = 0;                             // slot 43
    virtual bool TAVO_SLOT_CALL FollowsDirectly(ITag* a, ITag* b) = 0;                         // slot 44
    virtual bool TAVO_SLOT_CALL NeedsPreRead(ITag* tag) = 0;                                   // slot 45
    virtual bool TAVO_SLOT_CALL Extension46(void* argument) = 0;                               // slot 46
    virtual bool TAVO_SLOT_CALL Extension47(void* a1, void* a2, void* a3) = 0;                 // slot 47
    virtual bool TAVO_SLOT_CALL Extension48(void* a1, void* a2, void* a3, void* a4) = 0;       // slot 48
    virtual bool TAVO_SLOT_CALL UsesBitWrites(ITag* tag) = 0;                                  // slot 49
    // buffer: laid out as for ReadBits, read.
    virtual bool TAVO_SLOT_CALL WriteBits(ITag* tag, const void* buffer, std::int32_t bitCount) = 0;  // slot 50

protected:
    ~IProtocol3() = default;
};

class IProtocol4 : public IProtocol3 {
public:
    virtual bool TAVO_SLOT_CALL ReadObject(void* a1, void* a2) = 0;                            // slot 51
    virtual bool TAVO_SLOT_CALL WriteObject(void* a1, void* a2) = 0;                           // slot 52
    virtual std::int32_t TAVO_SLOT_CALL Extension53() = 0;                                     // slot 53
    virtual bool TAVO_SLOT_CALL Extension54(void* a1, void* a2) = 0;                           // slot 54
    virtual bool TAVO_SLOT_CALL Extension55(void* argument) = 0;                               // slot 55

protected:
    ~IProtocol4() = default;
};

class IProtocol5 : public IProtocol4 {
public:
    virtual void* TAVO_SLOT_CALL EventChannel56(void* argument) = 0;                           // slot 56
    virtual void* TAVO_SLOT_CALL EventChannel57(void* argument) = 0;                           // slot 57
    virtual void TAVO_SLOT_CALL Extension58(void* argument) = 0;                               // slot 58
    virtual bool TAVO_SLOT_CALL EventChannel59(void* a1, void* a2) = 0;                        // slot 59
    virtual bool TAVO_SLOT_CALL EventChannel60(void* a1, void* a2) = 0;                        // slot 60
    virtual std::int32_t TAVO_SLOT_CALL Extension61(void* argument) = 0;                       // slot 61
    virtual void TAVO_SLOT_CALL Extension62(void* argument) = 0;                               // slot 62
    virtual void* TAVO_SLOT_CALL Alarms63(void* argument) = 0;                                 // slot 63
    virtual void TAVO_SLOT_CALL Extension64(void* argument) = 0;                               // slot 64
    virtual std::int32_t TAVO_SLOT_CALL Extension65(void* argument) = 0;                       // slot 65
    virtual bool TAVO_SLOT_CALL Extension66(void* argument) = 0;                               // slot 66
    virtual void* TAVO_SLOT_CALL Trends67(void* argument) = 0;                                 // slot 67
    virtual void TAVO_SLOT_CALL Extension68(void* argument) = 0;                               // slot 68
    virtual std::int32_t TAVO_SLOT_CALL Extension69(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                    void* a7, void* a8, void* a9) = 0;         // slot 69
    virtual bool TAVO_SLOT_CALL Extension70(void* argument) = 0;                               // slot 70
    // As ReadTag, ReadRawBytes and ReadTagsWithResults; `time` (one stamp)
    // or `times` (`count` stamps) may be null.
    virtual bool TAVO_SLOT_CALL ReadTagStamped(ITag* tag, void* value, TimeStampMs* time) = 0;  // slot 71
    virtual bool TAVO_SLOT_CALL ReadRawBytesStamped(ITag* tag, void* buffer, std::int32_t byteCount,
                                                    TimeStampMs* time) = 0;                    // slot 72
    virtual bool TAVO_SLOT_CALL ReadTagsStamped(ITag** tags, std::int32_t count, void* values,
                                                std::int32_t* results, TimeStampMs* times) = 0;  // slot 73

protected:
    ~IProtocol5() = default;
};

class IProtocol6 : public IProtocol5 {
public:
    virtual std::int32_t TAVO_SLOT_CALL GetSpecFieldCount() = 0;                               // slot 74
    // Null outside 0..GetSpecFieldCount()-1.
    virtual const char* TAVO_SLOT_CALL GetSpecFieldName(std::int32_t index) = 0;               // slot 75
    // The index of the field named exactly `name`; -1 when there is none.
    virtual std::int32_t TAVO_SLOT_CALL FindSpecField(const char* name) = 0;                   // slot 76
    // A pointer into the tag's Specification() at the start of the field,
    // NOT ended by a zero at the field's end: *length (when length is not
    // null) receives the field's length. Null when the field is missing.
    virtual const char* TAVO_SLOT_CALL GetSpecFieldText(ITag* tag, std::int32_t field,
                                                        std::int32_t* length) = 0;             // slot 77

protected:
    ~IProtocol6() = default;
};

class IProtocol7 : public IProtocol6 {
public:
    // value: the bytes of one element (the size of ElementType()).
    virtual bool TAVO_SLOT_CALL ReadArrayItem(ITag* tag, std::int32_t item, void* value) = 0;  // slot 78
    virtual bool TAVO_SLOT_CALL WriteArrayItem(ITag* tag, std::int32_t item, const void* value) = 0;  // slot 79
    // As ReadBits, with a time stamp.
    virtual bool TAVO_SLOT_CALL ReadBitsStamped(ITag* tag, void* buffer, std::int32_t bitCount,
                                                TimeStampMs* time) = 0;                        // slot 80

protected:
    ~IProtocol7() = default;
};

// Slots 81 to 83, which the framework's ProtocolBase adds after IProtocol7.
class IProtocolBaseSlots : public IProtocol7 {
public:
    // A new tag from the specification, owned by the caller and not listed
    // by the protocol; null (and the reason in the error state) when the
    // specification is refused.
    virtual ITag* TAVO_SLOT_CALL NewTag(const char* specification) = 0;                        // slot 81
    virtual std::int32_t TAVO_SLOT_CALL GetMaxTime(std::int32_t argument) = 0;                 // slot 82
    // The names of the specification's fields, ended by a null entry; owned
    // by the protocol.
    virtual const char* const* TAVO_SLOT_CALL GetSpecFieldNames() = 0;                         // slot 83

protected:
    ~IProtocolBaseSlots() = default;
};

// Slots 84 to 91, which the framework's ProtgenProtocol adds after its base
// class ProtocolBase. A template over that base, because the base is the
// library's own class (it adds slots 81 to 83 and nothing else): the slots
// land directly after the base's, whatever it holds. A host sees the whole
// table as IProtocolSlots.
template <class ProtocolBaseClass>
class IProtgenProtocolSlots : public ProtocolBaseClass {
    static_assert(std::is_base_of_v<IProtocolBaseSlots, ProtocolBaseClass>, "slots 84 to 91 follow slot 83");

public:
    // The natural items one request may carry for this tag, reading or writing.
    virtual std::int32_t TAVO_SLOT_CALL GetMaxElementsPerRequest(ITag* tag, bool write) = 0;  // slot 84
    // The bits one request may carry for this tag, reading or writing.
    virtual std::int32_t TAVO_SLOT_CALL GetMaxBitsPerRequest(ITag* tag, bool write) = 0;      // slot 85
    // Whether ReadArrayItem and WriteArrayItem reach one element alone.
    virtual bool TAVO_SLOT_CALL SupportsItemAccess() = 0;                                      // slot 86
    // data and buffer: `count` natural items of the tag's memory type in
    // device bytes, from item `index` on.
    virtual bool TAVO_SLOT_CALL WriteElements(ITag* tag, std::int32_t index, const void* data,
                                              std::int32_t count) = 0;                         // slot 87
    virtual bool TAVO_SLOT_CALL ReadElements(ITag* tag, std::int32_t index, void* buffer,
                                             std::int32_t count) = 0;                          // slot 88
    // data and buffer: the bytes that `bitCount` bits span, from bit
    // `bitAddress` of the tag's memory type.
    virtual bool TAVO_SLOT_CALL WriteBitsRaw(ITag* tag, std::int32_t bitAddress, const void* data,
                                             std::int32_t bitCount) = 0;                       // slot 89
    virtual bool TAVO_SLOT_CALL ReadBitsRaw(ITag* tag, std::int32_t bitAddress, void* buffer,
                                            std::int32_t bitCount) = 0;                        // slot 90
    // buffer: the raw data of the `count` tags one after another; results:
    // one code per tag, 1 for success.
    virtual bool TAVO_SLOT_CALL ReadDatagram(ITag** tags, std::int32_t count, void* buffer,
                                             std::int32_t* results) = 0;                       // slot 91

protected:
    ~IProtgenProtocolSlots() = default;
};

// All 92 slots, as a host calls them.
using IProtocolSlots = IProtgenProtocolSlots<IProtocolBaseSlots>;

}  // namespace tavo
