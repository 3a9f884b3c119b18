/*
 * Hands out the two library-owned members. Each is found by either of two exact names, and release
 * does nothing.
 */
#include "module/InterfaceFactory.h"

#include "hostlink/NameMatch.h"

namespace tavo {

IInterface* InterfaceFactory::GetInterface(const char* name) {
    if (NameEquals(name, ProtocolFactory::kInterfaceName) || NameEquals(name, ProtocolFactory::kClassName)) {
        return &protocolFactory_;
    }
    if (NameEquals(name, ProtModule::kInterfaceName) || NameEquals(name, ProtModule::kName)) {
        return &protModule_;
    }
    return nullptr;
}

void InterfaceFactory::ReleaseInterface(IInterface* /*object*/) {}

}  // namespace tavo
