#pragma once
// The protocol interface family, IProtocol to IProtocol7: 92 operations that
// the host calls by slot position (slot 0 is IInterface::Destroy).
//
// Contract:
//  - Each version derives from the previous one and appends; never insert an
//    operation in the middle of the chain. No overloads, no destructors here
//    (see boundary/IInterface.h for why).
//  - The host calls one protocol object one call at a time. No operation
//    throws; failures return false, 0 or null and leave a code and a text in
//    the protocol's error state (GetLastErrorCode/GetLastErrorText), except
//    for operations that only answer a question (the Extension slots,
//    CanGroupTogether and the like), which leave it untouched.
//  - Texts returned are owned by the protocol object and stay valid until the
//    next call that changes them. Texts written into a caller's buffer are cut
//    to its size and always end with a zero.
//  - Tags passed in belong to the protocol (CreateTag) or to the caller
//    (NewTag); the protocol never keeps a pointer to a tag it does not own.
//  - Values cross in the host's byte order (least significant byte first);
//    booleans are one byte each; strings and binaries carry no terminator.
//  - Time stamps are milliseconds since 1970-01-01 UTC (tags/TimeStamp.h);
//    a stamped read writes the caller's time only when the read succeeded.
//  - The purpose of the Extension, event-channel, alarm, trend and object
//    slots is not the library's; their opaque arguments are pointer-sized.

#include <cstdint>

#include "boundary/IInterface.h"
#include "tags/ITag.h"

namespace tavo {

using TimeStampMs = std::uint64_t;

class IProtocol : public IInterface {
public:
    virtual bool Configure(const char* configuration) = 0;                             // slot 4
    virtual ITag* CreateTag(const char* specification) = 0;                            // slot 5
    virtual void DeleteTag(ITag* tag) = 0;                                             // slot 6
    virtual bool CanShareRequest(ITag* first, ITag* other, bool write) = 0;            // slot 7
    virtual bool Start() = 0;                                                          // slot 8
    virtual bool Stop() = 0;                                                           // slot 9
    virtual bool ReadTag(ITag* tag, void* value) = 0;                                  // slot 10
    virtual bool WriteTag(ITag* tag, const void* value) = 0;                           // slot 11
    virtual bool ReadRawBytes(ITag* tag, void* buffer, std::int32_t byteCount) = 0;    // slot 12
    virtual bool WriteBlock(ITag* tag, const void* data, std::int32_t byteCount) = 0;  // slot 13
    virtual std::int32_t GetMaxGroupTags(ITag* tag) = 0;                               // slot 14
    virtual std::int32_t GetMaxGroupBytes(ITag* tag) = 0;                              // slot 15
    virtual bool CanGroupTogether(ITag* a, ITag* b) = 0;                               // slot 16
    virtual bool ReadTags(ITag** tags, std::int32_t count, void* values) = 0;          // slot 17
    virtual const char* GetProtocolName() = 0;                                         // slot 18
    virtual const char* GetProtocolAlias() = 0;                                        // slot 19
    virtual std::int32_t GetLastErrorCode() = 0;                                       // slot 20
    virtual const char* GetLastErrorText() = 0;                                        // slot 21
    virtual std::int32_t GetProtocolVersion() = 0;                                     // slot 22
    virtual std::int32_t GetProtocolSubtype() = 0;                                     // slot 23
    virtual const char* GetDescription() = 0;                                          // slot 24
    virtual std::int32_t GetInfoText(char* output, std::int32_t size) = 0;             // slot 25
    virtual const char* GetXmlDescription() = 0;                                       // slot 26
    virtual bool OmitServiceInfo() = 0;                                                // slot 27
    virtual const char* GetInstanceName() = 0;                                         // slot 28
    virtual void SetInstanceName(const char* name) = 0;                                // slot 29
    virtual bool ConsoleCommand(const char* line, char* output, std::int32_t size) = 0;  // slot 30
    virtual bool Control(std::int32_t code, void* data) = 0;                           // slot 31

protected:
    ~IProtocol() = default;
};

class IProtocol2 : public IProtocol {
public:
    virtual bool CanJoinGroup(ITag** group, std::int32_t count, ITag* candidate) = 0;  // slot 32
    virtual bool ReadTagsWithResults(ITag** tags, std::int32_t count, void* values,
                                     std::int32_t* results) = 0;                       // slot 33
    virtual bool Extension34() = 0;                                                    // slot 34
    virtual std::int32_t Extension35(void* argument) = 0;                              // slot 35
    virtual bool Extension36() = 0;                                                    // slot 36
    virtual std::int32_t Extension37(void* argument) = 0;                              // slot 37

protected:
    ~IProtocol2() = default;
};

class IProtocol3 : public IProtocol2 {
public:
    virtual std::int32_t GetTagGroup(ITag* tag) = 0;                                   // slot 38
    virtual bool UsesBitReads(ITag* tag) = 0;                                          // slot 39
    virtual bool ReadBits(ITag* tag, void* buffer, std::int32_t bitCount) = 0;         // slot 40
    virtual std::int32_t Extension41(void* argument) = 0;                              // slot 41
    virtual std::int32_t GetMaxPreReadElements(ITag* tag) = 0;                         // slot 42
    virtual bool TagPrecedes(ITag* a, ITag* b) = 0;                                    // slot 43
    virtual bool FollowsDirectly(ITag* a, ITag* b) = 0;                                // slot 44
    virtual bool NeedsPreRead(ITag* tag) = 0;                                          // slot 45
    virtual bool Extension46(void* argument) = 0;                                      // slot 46
    virtual bool Extension47(void* a1, void* a2, void* a3) = 0;                        // slot 47
    virtual bool Extension48(void* a1, void* a2, void* a3, void* a4) = 0;              // slot 48
    virtual bool UsesBitWrites(ITag* tag) = 0;                                         // slot 49
    virtual bool WriteBits(ITag* tag, const void* buffer, std::int32_t bitCount) = 0;  // slot 50

protected:
    ~IProtocol3() = default;
};

class IProtocol4 : public IProtocol3 {
public:
    virtual bool ReadObject(void* a1, void* a2) = 0;                                   // slot 51
    virtual bool WriteObject(void* a1, void* a2) = 0;                                  // slot 52
    virtual std::int32_t Extension53() = 0;                                            // slot 53
    virtual bool Extension54(void* a1, void* a2) = 0;                                  // slot 54
    virtual bool Extension55(void* argument) = 0;                                      // slot 55

protected:
    ~IProtocol4() = default;
};

class IProtocol5 : public IProtocol4 {
public:
    virtual void* EventChannel56(void* argument) = 0;                                  // slot 56
    virtual void* EventChannel57(void* argument) = 0;                                  // slot 57
    virtual void Extension58(void* argument) = 0;                                      // slot 58
    virtual bool EventChannel59(void* a1, void* a2) = 0;                               // slot 59
    virtual bool EventChannel60(void* a1, void* a2) = 0;                               // slot 60
    virtual std::int32_t Extension61(void* argument) = 0;                              // slot 61
    virtual void Extension62(void* argument) = 0;                                      // slot 62
    virtual void* Alarms63(void* argument) = 0;                                        // slot 63
    virtual void Extension64(void* argument) = 0;                                      // slot 64
    virtual std::int32_t Extension65(void* argument) = 0;                              // slot 65
    virtual bool Extension66(void* argument) = 0;                                      // slot 66
    virtual void* Trends67(void* argument) = 0;                                        // slot 67
    virtual void Extension68(void* argument) = 0;                                      // slot 68
    virtual std::int32_t Extension69(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6,
                                     void* a7, void* a8, void* a9) = 0;                // slot 69
    virtual bool Extension70(void* argument) = 0;                                      // slot 70
    virtual bool ReadTagStamped(ITag* tag, void* value, TimeStampMs* time) = 0;        // slot 71
    virtual bool ReadRawBytesStamped(ITag* tag, void* buffer, std::int32_t byteCount,
                                     TimeStampMs* time) = 0;                           // slot 72
    virtual bool ReadTagsStamped(ITag** tags, std::int32_t count, void* values, std::int32_t* results,
                                 TimeStampMs* times) = 0;                              // slot 73

protected:
    ~IProtocol5() = default;
};

class IProtocol6 : public IProtocol5 {
public:
    virtual std::int32_t GetSpecFieldCount() = 0;                                      // slot 74
    virtual const char* GetSpecFieldName(std::int32_t index) = 0;                      // slot 75
    virtual std::int32_t FindSpecField(const char* name) = 0;                          // slot 76
    virtual const char* GetSpecFieldText(ITag* tag, std::int32_t field, std::int32_t* length) = 0;  // slot 77

protected:
    ~IProtocol6() = default;
};

class IProtocol7 : public IProtocol6 {
public:
    virtual bool ReadArrayItem(ITag* tag, std::int32_t item, void* value) = 0;         // slot 78
    virtual bool WriteArrayItem(ITag* tag, std::int32_t item, const void* value) = 0;  // slot 79
    virtual bool ReadBitsStamped(ITag* tag, void* buffer, std::int32_t bitCount,
                                 TimeStampMs* time) = 0;                               // slot 80

protected:
    ~IProtocol7() = default;
};

}  // namespace tavo
