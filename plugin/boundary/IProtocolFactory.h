#pragma once
// The protocol factory: makes protocol objects by protocol name.
//
// Contract: CreateProtocol returns a new, independent protocol object on the
// heap, or null for an unknown name (nothing is recorded anywhere). The
// object belongs to the caller until it is passed to DestroyProtocol, which
// destroys and frees it; DestroyProtocol(null) does nothing.

#include "boundary/IInterface.h"

namespace tavo {

class IProtocol;

class IProtocolFactory : public IInterface {
public:
    virtual IProtocol* TAVO_SLOT_CALL CreateProtocol(const char* name) = 0;  // slot 4
    virtual void TAVO_SLOT_CALL DestroyProtocol(IProtocol* protocol) = 0;    // slot 5

protected:
    ~IProtocolFactory() = default;
};

}  // namespace tavo
