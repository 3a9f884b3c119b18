// What a call through a slot that no class implemented does: the C++ runtime
// calls this function. A static link of the runtime into the Windows library
// leaves the runtime's own version unresolved, and the abstract classes'
// tables would hold address 0 there; with this definition every such slot
// ends the process with a message instead of jumping to address 0.
#include <cstdio>
#include <cstdlib>

extern "C" [[noreturn]] void __cxa_pure_virtual() {
    std::fputs("TAVO: pure virtual function called\n", stderr);
    std::abort();
}
