#pragma once
/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
// The protocol module: obtains the host's runtime services once for the whole
// library.
//
// Contract: Init(hostFactory) asks the host factory for the services; calls
// nest, so only the first successful Init obtains them and only the Exit
// that brings the use count back to 0 hands them back. A false Init leaves
// its reason in GetErrorText() (the module's own text, not a protocol's
// error state) and holds no service. The text belongs to the module.
//
// Threads: Init and Exit take no lock. The host calls them from one thread
// at a time, never two at once, and not while a protocol object of the
// library is inside a call: every protocol object reads the services the
// module holds without a lock. Unloading the library runs one more Exit.

#include "boundary/IInterface.h"
#include "boundary/IInterfaceFactory.h"

namespace tavo {

class IProtModule : public IInterface {
public:
    // The host factory must outlive the matching last Exit: the module
    // keeps it to hand the services back.
    virtual bool TAVO_SLOT_CALL Init(IInterfaceFactory* hostFactory) = 0;    // slot 4
    virtual void TAVO_SLOT_CALL Exit() = 0;                                  // slot 5
    // Zero-terminated, owned by the module; "" before any failed Init.
    virtual const char* TAVO_SLOT_CALL GetErrorText() = 0;                   // slot 6

protected:
    ~IProtModule() = default;
};

}  // namespace tavo
