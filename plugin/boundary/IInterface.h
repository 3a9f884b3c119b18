#pragma once
/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
// The root of the boundary object model.
//
// Contract: every object that crosses between host and library is called by
// the position of an operation in its table of virtual operations, slot 0
// first. Slot 0 is one entry, Destroy(flags): it runs the object's destructor
// and, when bit 0 of flags is set, also frees its memory; it returns the
// object's address. This is how hosts built with the Windows compilers call a
// deleting destructor, and it keeps the compiler's own destructor pair out of
// the table, which would otherwise take two slots with GCC and Clang.
//
// Rules that keep the table layout identical for every compiler:
//  - interfaces have protected non-virtual destructors, so `delete` through
//    an interface does not compile; release objects through Destroy (see
//    the library's hostlink/BoundaryHandle.h);
//  - no class declares a virtual destructor: in a class that adds slots it
//    would take table entries in the middle of the chain, and in a final
//    class it would append two hidden entries after the last slot; a final
//    class destroys itself in Destroy (hostlink/DestroyObject.h);
//  - no overloaded virtual functions in one interface, single inheritance,
//    no class returned by value from a virtual function, no exception
//    crosses the boundary;
//  - results are fixed-width: bool is one byte, ints are 32-bit signed.
//
// Interface names are zero-terminated texts compared exactly and
// case-sensitively; there is no reference counting. Every slot of every
// boundary interface uses the calling convention of CallingConvention.h.

#include <cstdint>

#include "boundary/CallingConvention.h"

static_assert(sizeof(bool) == 1, "boundary booleans are one byte");

namespace tavo {

inline constexpr unsigned kDestroyFree = 1u;  // bit 0 of Destroy's flags

class IInterface {
public:
    // Runs the destructor; with kDestroyFree also frees the memory. Returns
    // the object's address. Objects owned by the library (factories,
    // module) stay alive and only do what their class says.
    virtual void* TAVO_SLOT_CALL Destroy(unsigned flags) = 0;                 // slot 0
    // This object when it implements `name` (zero-terminated), else null.
    // No reference is taken: the result is not released separately.
    virtual IInterface* TAVO_SLOT_CALL QueryInterface(const char* name) = 0;  // slot 1
    // Zero-terminated, owned by the object, valid as long as it lives.
    virtual const char* TAVO_SLOT_CALL GetName() = 0;                         // slot 2
    virtual std::int32_t TAVO_SLOT_CALL GetVersion() = 0;                     // slot 3

protected:
    ~IInterface() = default;
};

}  // namespace tavo
