// The second export of TAVO_counting.dll, the Windows test variant of the
// library: how many allocations the library's own counting operator new
// made. A DLL linked with a static C++ runtime has its own operator new, which
// a replacement in the program never sees; the program asks here instead.
#include "AllocationCounter.h"

extern "C" __declspec(dllexport) long TavoHeapAllocations() { return tavo::harness::AllocationsCountedHere(); }
