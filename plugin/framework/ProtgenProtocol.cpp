/*
 * Answers interface queries by class name, passing any other name on to the framework's
 * interfaces, and supplies the generic protocol's defaults for item access and for raw bit and
 * datagram transfers. Item access is reported as unsupported, and each raw transfer is refused
 * with its own error code.
 */
#include "framework/ProtgenProtocol.h"

#include "hostlink/NameMatch.h"

namespace tavo {

namespace {
constexpr const char* kClassName = "ProtgenProtocol";
}

IInterface* ProtgenProtocol::QueryInterface(const char* name) {
    if (NameEquals(name, kClassName)) {
        return this;
    }
    return QueryFrameworkInterfaces(name);
}

// False sends ReadArrayItem and WriteArrayItem straight to the whole-array path, so no narrowed
// copy of the tag is ever made.
bool ProtgenProtocol::SupportsItemAccess() { return false; }

bool ProtgenProtocol::WriteBitsRaw(ITag* /*tag*/, std::int32_t /*bitAddress*/, const void* /*data*/,
                                   std::int32_t /*bitCount*/) {
    return Refuse(kWritingBitsNotSupported);
}

bool ProtgenProtocol::ReadBitsRaw(ITag* /*tag*/, std::int32_t /*bitAddress*/, void* /*buffer*/,
                                  std::int32_t /*bitCount*/) {
    return Refuse(kReadingBitsNotSupported);
}

bool ProtgenProtocol::ReadDatagram(ITag** /*tags*/, std::int32_t /*count*/, void* /*buffer*/,
                                   std::int32_t* /*results*/) {
    return Refuse(kReadingDatagramNotSupported);
}

}  // namespace tavo
