// tavo-smoke [library]: loads the TAVO plug-in, calls its export, and prints
// the factories, the module and a protocol's names and versions. Without an
// argument it looks for the library in ../../plugin relative to itself, where
// the build puts it.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "boundary/IInterfaceFactory.h"
#include "boundary/IProtModule.h"
#include "boundary/IProtocol.h"
#include "boundary/IProtocolFactory.h"

namespace {

// Finds the plug-in two levels above the program's folder, e.g. /opt/x/bin/tavo-smoke gives
// /opt/plugin/<library file>. Where /proc/self/exe cannot be resolved, argv0 is taken against the
// current directory instead.
std::string DefaultLibraryPath(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    if (error) {
        self = std::filesystem::absolute(argv0);
    }
    return (self.parent_path() / ".." / ".." / "plugin" / TAVO_LIBRARY_FILE).lexically_normal().string();
}

void PrintObject(const char* role, tavo::IInterface* object) {
    if (object == nullptr) {
        std::printf("%-18s (none)\n", role);
        return;
    }
    std::printf("%-18s %s, version %d\n", role, object->GetName(), object->GetVersion());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : DefaultLibraryPath(argv[0]);
    // RTLD_NOW resolves every symbol of the library at load, so a missing one fails here with
    // dlerror's text rather than on a later call. RTLD_LOCAL keeps its symbols from resolving
    // later loads.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "tavo-smoke: cannot load %s: %s\n", path.c_str(), dlerror());
        return 1;
    }
    void* symbol = dlsym(library, "GetInterfaceFactory");
    if (symbol == nullptr) {
        std::fprintf(stderr, "tavo-smoke: %s has no GetInterfaceFactory\n", path.c_str());
        dlclose(library);
        return 1;
    }
    // The export takes no arguments and returns the library's interface factory, through which
    // both objects are then looked up by name.
    auto getFactory = reinterpret_cast<tavo::IInterfaceFactory* (*)()>(symbol);
    tavo::IInterfaceFactory* factory = getFactory();
    std::printf("library            %s\n", path.c_str());

    auto* protocols = static_cast<tavo::IProtocolFactory*>(factory->GetInterface("IProtocolFactory"));
    auto* module = static_cast<tavo::IProtModule*>(factory->GetInterface("IProtModule"));
    PrintObject("protocol factory", protocols);
    PrintObject("protocol module", module);

    int status = 0;
    // A missing protocol factory is reported the same way as a refused CreateProtocol, and both
    // give exit status 1.
    tavo::IProtocol* protocol = protocols != nullptr ? protocols->CreateProtocol("TAVO") : nullptr;
    if (protocol == nullptr) {
        std::fprintf(stderr, "tavo-smoke: CreateProtocol(\"TAVO\") gave no protocol\n");
        status = 1;
    } else {
        PrintObject("protocol object", protocol);
        std::printf("%-18s %s, version %d, subtype %d\n", "protocol", protocol->GetProtocolName(),
                    protocol->GetProtocolVersion(), protocol->GetProtocolSubtype());
        std::printf("%-18s %s\n", "description", protocol->GetDescription());
        std::printf("%-18s %s\n", "instance", protocol->GetInstanceName());
        // The protocol goes back to the factory that made it, and this happens before dlclose,
        // since after unloading its code may no longer be mapped.
        protocols->DestroyProtocol(protocol);
    }
    dlclose(library);
    return status;
}
