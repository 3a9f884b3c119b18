/*
 * Creates protocols through the maker function and destroys them through slot 0. The factory
 * itself is owned by the library.
 */
#include "module/ProtocolFactory.h"

#include "boundary/IProtocol.h"
#include "hostlink/NameMatch.h"

namespace tavo {

// flags is ignored; the object is neither ended nor freed.
void* ProtocolFactory::Destroy(unsigned /*flags*/) { return this; }

IInterface* ProtocolFactory::QueryInterface(const char* name) {
    if (NameEquals(name, kClassName) || NameEquals(name, kInterfaceName)) {
        return this;
    }
    return nullptr;
}

const char* ProtocolFactory::GetName() { return kName; }

std::int32_t ProtocolFactory::GetVersion() { return kVersion; }

IProtocol* ProtocolFactory::CreateProtocol(const char* name) {
    if (maker_ == nullptr || name == nullptr) {
        return nullptr;
    }
    // Null when memory runs out: nothing is thrown across the boundary.
    try {
        return maker_(name);
    } catch (...) {
        return nullptr;
    }
}

void ProtocolFactory::DestroyProtocol(IProtocol* protocol) {
    if (protocol != nullptr) {
        // Slot 0 with kDestroyFree both ends the protocol and frees its memory.
        protocol->Destroy(kDestroyFree);
    }
}

}  // namespace tavo
