#pragma once
// The protocol module: obtains the host's runtime services once for the whole
// library.
//
// Contract: Init(hostFactory) asks the host factory for the services; calls
// nest, so only the first successful Init obtains them and only the Exit
// that brings the use count back to 0 hands them back. A false Init leaves
// its reason in GetErrorText() (the module's own text, not a protocol's
// error state) and holds no service. The text belongs to the module.

#include "boundary/IInterface.h"
#include "boundary/IInterfaceFactory.h"

namespace tavo {

class IProtModule : public IInterface {
public:
    virtual bool Init(IInterfaceFactory* hostFactory) = 0;         // slot 4
    virtual void Exit() = 0;                                       // slot 5
    virtual const char* GetErrorText() = 0;                        // slot 6

protected:
    ~IProtModule() = default;
};

}  // namespace tavo
