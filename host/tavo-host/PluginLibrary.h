#pragma once
// The plug-in file, loaded with the dynamic loader and reached only through
// its one export, GetInterfaceFactory. Unloaded when the object goes.

#include <string>

#include "boundary/IInterfaceFactory.h"

namespace tavo::host {

class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // False with a one-line reason in `error`.
    bool Load(const std::string& path, std::string& error);
    IInterfaceFactory* Factory() const { return factory_; }

private:
    void* handle_ = nullptr;
    IInterfaceFactory* factory_ = nullptr;
};

// libTAVO.so of the build this program belongs to, found from the
// program's own location.
std::string DefaultPluginPath();

}  // namespace tavo::host
