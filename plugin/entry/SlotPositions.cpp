// The position of every slot a host calls, proved while compiling: for each
// operation of the library's concrete classes, the table index that the
// compiler records in a pointer to that virtual member function must be the
// slot's number. A virtual function added to ProtocolBase or TagBase, or one
// inserted into the contract's chain, moves the later slots; the build then
// stops with "slot N Name of Class moved" for each of them.
//
// The index is read from the pointer's representation in the Itanium C++
// ABI (GCC and Clang, for Linux and MinGW): a virtual member function is
// 1 + its byte offset in the table. Reading it is not a constant expression,
// so the comparison is folded by the optimiser (this source is always
// compiled with optimisation): a check that holds leaves no call, and a call
// that stays names its slot through the error attribute.
#include <cstdint>
#include <cstring>

#include "module/InterfaceFactory.h"
#include "module/ProtModule.h"
#include "module/ProtocolFactory.h"
#include "sysvars/Protocol_TAVO.h"
#include "sysvars/Tag_TAVO.h"

namespace tavo {
namespace {

// The table index of a pointer to a virtual member function; -1 for a
// function that is not virtual.
template <class MemberFunction>
std::intptr_t SlotOf(MemberFunction function) {
    struct {
        std::uintptr_t pointerOrOffset;
        std::intptr_t thisAdjustment;
    } representation;
    static_assert(sizeof(representation) == sizeof(function), "the Itanium C++ ABI's member function pointer");
    std::memcpy(&representation, &function, sizeof representation);
    if ((representation.pointerOrOffset & 1u) == 0 || representation.thisAdjustment != 0) {
        return -1;
    }
    return static_cast<std::intptr_t>((representation.pointerOrOffset - 1) / sizeof(void*));
}

}  // namespace

// clang-format off
#define SLOT(Class, index, name)                                                                    \
    [[gnu::error("slot " #index " " #name " of " #Class " moved")]] void SlotMoved_##Class##_##name(); \
    if (SlotOf(&Class::name) != (index)) {                                                          \
        SlotMoved_##Class##_##name();                                                               \
    }

[[gnu::used]] static void ProveSlotPositions() {
    SLOT(InterfaceFactory, 0, GetInterface)
    SLOT(InterfaceFactory, 1, ReleaseInterface)

    SLOT(ProtModule, 0, Destroy)
    SLOT(ProtModule, 1, QueryInterface)
    SLOT(ProtModule, 2, GetName)
    SLOT(ProtModule, 3, GetVersion)
    SLOT(ProtModule, 4, Init)
    SLOT(ProtModule, 5, Exit)
    SLOT(ProtModule, 6, GetErrorText)

    SLOT(ProtocolFactory, 0, Destroy)
    SLOT(ProtocolFactory, 1, QueryInterface)
    SLOT(ProtocolFactory, 2, GetName)
    SLOT(ProtocolFactory, 3, GetVersion)
    SLOT(ProtocolFactory, 4, CreateProtocol)
    SLOT(ProtocolFactory, 5, DestroyProtocol)

    SLOT(Protocol_TAVO, 0, Destroy)
    SLOT(Protocol_TAVO, 1, QueryInterface)
    SLOT(Protocol_TAVO, 2, GetName)
    SLOT(Protocol_TAVO, 3, GetVersion)
    SLOT(Protocol_TAVO, 4, Configure)
    SLOT(Protocol_TAVO, 5, CreateTag)
    SLOT(Protocol_TAVO, 6, DeleteTag)
    SLOT(Protocol_TAVO, 7, CanShareRequest)
    SLOT(Protocol_TAVO, 8, Start)
    SLOT(Protocol_TAVO, 9, Stop)
    SLOT(Protocol_TAVO, 10, ReadTag)
    SLOT(Protocol_TAVO, 11, WriteTag)
    SLOT(Protocol_TAVO, 12, ReadRawBytes)
    SLOT(Protocol_TAVO, 13, WriteBlock)
    SLOT(Protocol_TAVO, 14, GetMaxGroupTags)
    SLOT(Protocol_TAVO, 15, GetMaxGroupBytes)
    SLOT(Protocol_TAVO, 16, CanGroupTogether)
    SLOT(Protocol_TAVO, 17, ReadTags)
    SLOT(Protocol_TAVO, 18, GetProtocolName)
    SLOT(Protocol_TAVO, 19, GetProtocolAlias)
    SLOT(Protocol_TAVO, 20, GetLastErrorCode)
    SLOT(Protocol_TAVO, 21, GetLastErrorText)
    SLOT(Protocol_TAVO, 22, GetProtocolVersion)
    SLOT(Protocol_TAVO, 23, GetProtocolSubtype)
    SLOT(Protocol_TAVO, 24, GetDescription)
    SLOT(Protocol_TAVO, 25, GetInfoText)
    SLOT(Protocol_TAVO, 26, GetXmlDescription)
    SLOT(Protocol_TAVO, 27, OmitServiceInfo)
    SLOT(Protocol_TAVO, 28, GetInstanceName)
    SLOT(Protocol_TAVO, 29, SetInstanceName)
    SLOT(Protocol_TAVO, 30, ConsoleCommand)
    SLOT(Protocol_TAVO, 31, Control)
    SLOT(Protocol_TAVO, 32, CanJoinGroup)
    SLOT(Protocol_TAVO, 33, ReadTagsWithResults)
    SLOT(Protocol_TAVO, 34, Extension34)
    SLOT(Protocol_TAVO, 35, Extension35)
    SLOT(Protocol_TAVO, 36, Extension36)
    SLOT(Protocol_TAVO, 37, Extension37)
    SLOT(Protocol_TAVO, 38, GetTagGroup)
    SLOT(Protocol_TAVO, 39, UsesBitReads)
    SLOT(Protocol_TAVO, 40, ReadBits)
    SLOT(Protocol_TAVO, 41, Extension41)
    SLOT(Protocol_TAVO, 42, GetMaxPreReadElements)
    SLOT(Protocol_TAVO, 43, TagPrecedes)
    SLOT(Protocol_TAVO, 44, FollowsDirectly)
    SLOT(Protocol_TAVO, 45, NeedsPreRead)
    SLOT(Protocol_TAVO, 46, Extension46)
    SLOT(Protocol_TAVO, 47, Extension47)
    SLOT(Protocol_TAVO, 48, Extension48)
    SLOT(Protocol_TAVO, 49, UsesBitWrites)
    SLOT(Protocol_TAVO, 50, WriteBits)
    SLOT(Protocol_TAVO, 51, ReadObject)
    SLOT(Protocol_TAVO, 52, WriteObject)
    SLOT(Protocol_TAVO, 53, Extension53)
    SLOT(Protocol_TAVO, 54, Extension54)
    SLOT(Protocol_TAVO, 55, Extension55)
    SLOT(Protocol_TAVO, 56, EventChannel56)
    SLOT(Protocol_TAVO, 57, EventChannel57)
    SLOT(Protocol_TAVO, 58, Extension58)
    SLOT(Protocol_TAVO, 59, EventChannel59)
    SLOT(Protocol_TAVO, 60, EventChannel60)
    SLOT(Protocol_TAVO, 61, Extension61)
    SLOT(Protocol_TAVO, 62, Extension62)
    SLOT(Protocol_TAVO, 63, Alarms63)
    SLOT(Protocol_TAVO, 64, Extension64)
    SLOT(Protocol_TAVO, 65, Extension65)
    SLOT(Protocol_TAVO, 66, Extension66)
    SLOT(Protocol_TAVO, 67, Trends67)
    SLOT(Protocol_TAVO, 68, Extension68)
    SLOT(Protocol_TAVO, 69, Extension69)
    SLOT(Protocol_TAVO, 70, Extension70)
    SLOT(Protocol_TAVO, 71, ReadTagStamped)
    SLOT(Protocol_TAVO, 72, ReadRawBytesStamped)
    SLOT(Protocol_TAVO, 73, ReadTagsStamped)
    SLOT(Protocol_TAVO, 74, GetSpecFieldCount)
    SLOT(Protocol_TAVO, 75, GetSpecFieldName)
    SLOT(Protocol_TAVO, 76, FindSpecField)
    SLOT(Protocol_TAVO, 77, GetSpecFieldText)
    SLOT(Protocol_TAVO, 78, ReadArrayItem)
    SLOT(Protocol_TAVO, 79, WriteArrayItem)
    SLOT(Protocol_TAVO, 80, ReadBitsStamped)
    SLOT(Protocol_TAVO, 81, NewTag)
    SLOT(Protocol_TAVO, 82, GetMaxTime)
    SLOT(Protocol_TAVO, 83, GetSpecFieldNames)
    SLOT(Protocol_TAVO, 84, GetMaxElementsPerRequest)
    SLOT(Protocol_TAVO, 85, GetMaxBitsPerRequest)
    SLOT(Protocol_TAVO, 86, SupportsItemAccess)
    SLOT(Protocol_TAVO, 87, WriteElements)
    SLOT(Protocol_TAVO, 88, ReadElements)
    SLOT(Protocol_TAVO, 89, WriteBitsRaw)
    SLOT(Protocol_TAVO, 90, ReadBitsRaw)
    SLOT(Protocol_TAVO, 91, ReadDatagram)

    SLOT(Tag_TAVO, 0, Destroy)
    SLOT(Tag_TAVO, 1, Clone)
    SLOT(Tag_TAVO, 2, ByteOffset)
    SLOT(Tag_TAVO, 3, BitOffset)
    SLOT(Tag_TAVO, 4, Specification)
    SLOT(Tag_TAVO, 5, DataType)
    SLOT(Tag_TAVO, 6, Size)
    SLOT(Tag_TAVO, 7, ElementType)
    SLOT(Tag_TAVO, 8, StorageSize)
    SLOT(Tag_TAVO, 9, Convert)
    SLOT(Tag_TAVO, 10, IsReadOnly)
    SLOT(Tag_TAVO, 11, IsWriteOnly)
    SLOT(Tag_TAVO, 12, ConvertValue)
    SLOT(Tag_TAVO, 13, ApplyModifier)
    SLOT(Tag_TAVO, 14, DeviceTransform)
    SLOT(Tag_TAVO, 15, SelectItem)
}
#undef SLOT
// clang-format on

}  // namespace tavo
