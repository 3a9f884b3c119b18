#pragma once
// Slot 0 of a final class: run the destructor and, when bit 0 of flags is
// set, also free the memory. Only a final class may use it, because the
// classes above it in a chain have no virtual destructor.

#include <type_traits>

#include "boundary/IInterface.h"

namespace tavo {

template <class Final>
void* DestroyObject(Final* object, unsigned flags) {
    static_assert(std::is_final_v<Final>, "only a final class destroys itself");
    // The result is the object's address, kept aside before the object ends:
    // returning the deleted pointer itself would use it after delete. Kept in
    // a volatile, as the compiler sees through any other copy of the pointer.
    void* volatile address = object;
    if ((flags & kDestroyFree) != 0) {
        delete object;
    } else {
        object->~Final();
    }
    return address;
}

}  // namespace tavo
