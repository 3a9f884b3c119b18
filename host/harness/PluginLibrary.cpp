#include "PluginLibrary.h"

#include <dlfcn.h>

#include <filesystem>

namespace tavo::harness {

namespace {
constexpr const char* kExportName = "GetInterfaceFactory";
}  // namespace

PluginLibrary::~PluginLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

bool PluginLibrary::Load(const std::string& path, std::string& error) {
    std::error_code status;
    if (!std::filesystem::is_regular_file(path, status)) {
        error = "plug-in file not found: " + path;
        return false;
    }
    // A path without a slash would make the loader search the library path.
    const std::string absolute = std::filesystem::absolute(path, status).string();
    handle_ = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown reason");
        return false;
    }
    void* symbol = dlsym(handle_, kExportName);
    if (symbol == nullptr) {
        error = path + " does not export " + kExportName;
        return false;
    }
    const auto getFactory = reinterpret_cast<GetInterfaceFactoryFunction>(symbol);
    if (getFactory() == nullptr) {
        error = std::string(kExportName) + " of " + path + " gave no factory";
        return false;
    }
    getFactory_ = getFactory;
    return true;
}

std::string PathBesideProgram(const std::string& relative) {
    std::error_code status;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", status);
    const std::filesystem::path directory = status ? std::filesystem::current_path() : self.parent_path();
    return (directory / relative).lexically_normal().string();
}

}  // namespace tavo::harness
