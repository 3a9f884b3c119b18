// On Windows the plug-in carries its own C++ runtime and operator new. The
// test variant TAVO_counting.dll counts its allocations itself and exports
// the count; while it is loaded, its count joins the program's.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

#include "AllocationCounter.h"

namespace tavo::harness {

namespace {

long LoadedPluginAllocations() {
    HMODULE plugin = GetModuleHandleA(kCountingPluginFile);
    if (plugin == nullptr) {
        return 0;
    }
    FARPROC procedure = GetProcAddress(plugin, "TavoHeapAllocations");
    if (procedure == nullptr) {
        return 0;
    }
    long (*count)() = nullptr;
    std::memcpy(&count, &procedure, sizeof count);  // a cast between function types warns
    return count();
}

}  // namespace

long HeapAllocations() { return AllocationsCountedHere() + LoadedPluginAllocations(); }

}  // namespace tavo::harness
