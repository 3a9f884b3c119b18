#pragma once
/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
// The interface factory shape, offered in both directions: the library hands
// its own out through GetInterfaceFactory, and the host hands one to the
// protocol module's Init so that the module can obtain the host's services.
//
// Contract: GetInterface returns an object that implements the named
// interface (exact, case-sensitive name) or null; the object stays owned by
// the side that made it. ReleaseInterface hands an object back to that side;
// the receiver decides what it means (the library's factory ignores it).
// The factory is not an IInterface: it has no destructor slot.

#include "boundary/IInterface.h"

namespace tavo {

class IInterfaceFactory {
public:
    virtual IInterface* TAVO_SLOT_CALL GetInterface(const char* name) = 0;   // slot 0
    virtual void TAVO_SLOT_CALL ReleaseInterface(IInterface* object) = 0;    // slot 1

protected:
    ~IInterfaceFactory() = default;
};

}  // namespace tavo
