// tavo-smoke [library]: loads the TAVO plug-in, calls its export, and prints
// the factories, the module and a protocol's names and versions. Without an
// argument it looks for the library in ../../plugin relative to itself, where
// the build puts it.
#include <cstdio>
#include <string>

#include "PluginLibrary.h"
#include "boundary/IProtModule.h"
#include "boundary/IProtocol.h"
#include "boundary/IProtocolFactory.h"

namespace {

void PrintObject(const char* role, tavo::IInterface* object) {
    if (object == nullptr) {
        std::printf("%-18s (none)\n", role);
        return;
    }
    std::printf("%-18s %s, version %d\n", role, object->GetName(), object->GetVersion());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : tavo::harness::PathBesideProgram("../../plugin/" TAVO_LIBRARY_FILE);
    const tavo::harness::PluginLibrary library(path);
    if (!library.Loaded()) {
        std::fprintf(stderr, "tavo-smoke: %s\n", library.Error().c_str());
        return 1;
    }
    std::printf("library            %s\n", path.c_str());

    auto* protocols = library.Get<tavo::IProtocolFactory>("IProtocolFactory");
    auto* module = library.Get<tavo::IProtModule>("IProtModule");
    PrintObject("protocol factory", protocols);
    PrintObject("protocol module", module);

    int status = 0;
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
        protocols->DestroyProtocol(protocol);
    }
    return status;
}
