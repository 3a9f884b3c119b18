/*
 * Opens the library with all symbols bound at load time and kept out of the global namespace, then
 * resolves GetInterfaceFactory; a failure in either step is added as a test failure, not thrown,
 * and leaves Loaded false.
 */
#pragma once
// The built TAVO library loaded through the dynamic loader, as a host loads
// it, with its one export resolved.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "boundary/IInterfaceFactory.h"

namespace tavo::testing {

class LoadedTavo {
public:
    LoadedTavo() {
        handle_ = dlopen(TAVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            ADD_FAILURE() << "dlopen failed: " << dlerror();
            return;
        }
        getFactory_ = reinterpret_cast<GetFactoryFunction>(dlsym(handle_, "GetInterfaceFactory"));
        if (getFactory_ == nullptr) {
            ADD_FAILURE() << "GetInterfaceFactory not exported";
        }
    }
    ~LoadedTavo() {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }
    LoadedTavo(const LoadedTavo&) = delete;
    LoadedTavo& operator=(const LoadedTavo&) = delete;

    bool Loaded() const { return getFactory_ != nullptr; }
    // Calls the export on each use instead of keeping the factory; null when the export was not
    // found.
    IInterfaceFactory* Factory() const { return getFactory_ != nullptr ? getFactory_() : nullptr; }
    void* Symbol(const char* name) const { return dlsym(handle_, name); }

private:
    using GetFactoryFunction = IInterfaceFactory* (*)();
    void* handle_ = nullptr;
    GetFactoryFunction getFactory_ = nullptr;
};

}  // namespace tavo::testing
