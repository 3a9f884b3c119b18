// On POSIX systems the loaded plug-in's operator new resolves to the
// program's replacement: one counter sees every allocation.
#include "AllocationCounter.h"

namespace tavo::harness {

long HeapAllocations() { return AllocationsCountedHere(); }

}  // namespace tavo::harness
