#pragma once
// The plug-in file, loaded with the dynamic loader and reached only through
// its one export, GetInterfaceFactory, as the HMI runtime loads it. Unloaded
// when the object goes. Used by the panel host program, the tests and the
// benchmarks alike.

#include <string>

#include "boundary/IInterfaceFactory.h"

namespace tavo::harness {

class PluginLibrary {
public:
    PluginLibrary() = default;
    // Loads `path` at once; Loaded() and Error() tell how it went.
    explicit PluginLibrary(const std::string& path) { Load(path, error_); }
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // False with a one-line reason in `error`.
    bool Load(const std::string& path, std::string& error);
    bool Loaded() const { return getFactory_ != nullptr; }
    // The reason the loading constructor failed; empty after success.
    const std::string& Error() const { return error_; }

    // Calls the export; null before a successful Load.
    IInterfaceFactory* Factory() const { return getFactory_ != nullptr ? getFactory_() : nullptr; }
    // The interface of that name from the library's factory, or null.
    template <class Interface>
    Interface* Get(const char* name) const {
        IInterfaceFactory* factory = Factory();
        return factory != nullptr ? static_cast<Interface*>(factory->GetInterface(name)) : nullptr;
    }

private:
    using GetInterfaceFactoryFunction = IInterfaceFactory* (*)();

    void* handle_ = nullptr;
    GetInterfaceFactoryFunction getFactory_ = nullptr;
    std::string error_;
};

// `relative` resolved against the folder of the running program (the
// working folder when that cannot be found out).
std::string PathBesideProgram(const std::string& relative);

}  // namespace tavo::harness
