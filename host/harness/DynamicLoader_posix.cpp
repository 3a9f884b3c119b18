/*
 * Implements the dynamic loader with dlopen, dlsym and dlclose, and finds the running program
 * through the /proc/self/exe link.
 */
#include <dlfcn.h>

#include <cstring>

#include "DynamicLoader.h"

namespace tavo::harness::loader {

void* Open(const std::filesystem::path& path, std::string& reason) {
    // RTLD_NOW resolves every symbol at once, so a missing one fails here rather than at a later
    // call; RTLD_LOCAL keeps the library's symbols from serving later loads.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* text = dlerror();
        reason = text != nullptr ? text : "unknown reason";
    }
    return library;
}

AnyFunction Function(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    // POSIX: an address from dlsym converts to a function pointer.
    AnyFunction function = nullptr;
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

void Close(void* library) { dlclose(library); }

std::filesystem::path RunningProgram() {
    std::error_code status;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", status);
    // Any failure to read the link gives an empty path, which callers treat as unknown.
    return status ? std::filesystem::path() : self;
}

}  // namespace tavo::harness::loader
