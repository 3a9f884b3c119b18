#pragma once
// The library's interface factory: one static object, built at load and
// destroyed at unload, whose two members are the interfaces it hands out.
// Members are destroyed in reverse order: first the module (one more Exit),
// then the protocol factory.

#include "boundary/IInterfaceFactory.h"
#include "module/ProtModule.h"
#include "module/ProtocolFactory.h"

namespace tavo {

class InterfaceFactory final : public IInterfaceFactory {
public:
    explicit InterfaceFactory(ProtocolMaker maker) : protocolFactory_(maker) {}
    InterfaceFactory(const InterfaceFactory&) = delete;
    InterfaceFactory& operator=(const InterfaceFactory&) = delete;
    ~InterfaceFactory() = default;

    IInterface* GetInterface(const char* name) override;
    // The members belong to the library; nothing to hand back.
    void ReleaseInterface(IInterface* object) override;

private:
    ProtocolFactory protocolFactory_;
    ProtModule protModule_;
};

}  // namespace tavo
