/*
 * Loads the plug-in and keeps its factory export, checking in turn that the file exists, loads,
 * exports the function and yields a factory.
 */
#include "PluginLibrary.h"

#include <filesystem>

#include "DynamicLoader.h"
#include "boundary/Export.h"

namespace tavo::harness {

PluginLibrary::~PluginLibrary() {
    // The handle stays set after a failed export or factory check, so the library is still closed
    // here.
    if (handle_ != nullptr) {
        loader::Close(handle_);
    }
}

bool PluginLibrary::Load(const std::string& path, std::string& error) {
    std::error_code status;
    // A missing file is reported by name before the loader could give a less specific message.
    if (!std::filesystem::is_regular_file(path, status)) {
        error = "plug-in file not found: " + path;
        return false;
    }
    // A bare file name would make the loader search its own folders.
    std::string reason;
    handle_ = loader::Open(std::filesystem::absolute(path, status), reason);
    if (handle_ == nullptr) {
        error = "cannot load " + path + ": " + reason;
        return false;
    }
    const loader::AnyFunction symbol = loader::Function(handle_, kExportName);
    if (symbol == nullptr) {
        error = path + " does not export " + kExportName;
        return false;
    }
    const auto getFactory = reinterpret_cast<GetInterfaceFactoryFunction>(symbol);
    // The export is called once to test it; getFactory_ is set only after this passes, so Loaded()
    // stays false after any failed step.
    if (getFactory() == nullptr) {
        error = std::string(kExportName) + " of " + path + " gave no factory";
        return false;
    }
    getFactory_ = getFactory;
    return true;
}

std::string PathBesideProgram(const std::string& relative) {
    const std::filesystem::path self = loader::RunningProgram();
    // An empty program path falls back to the working folder; lexically_normal folds "..":
    // "plugins/../x.so" beside /opt/app/bin gives /opt/app/bin/x.so.
    const std::filesystem::path directory = self.empty() ? std::filesystem::current_path() : self.parent_path();
    return (directory / relative).lexically_normal().string();
}

}  // namespace tavo::harness
