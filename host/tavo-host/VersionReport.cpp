/*
 * Loads the plug-in file, asks its IProtocolFactory for the protocol named by the catalogue and
 * builds the --version text. That text is the program's version followed by the protocol's own
 * name, version number and description. The protocol is handed back to the factory before
 * returning.
 */
#include "VersionReport.h"

#include "PluginLibrary.h"
#include "ProjectVersion.h"
#include "boundary/IProtocol.h"
#include "boundary/IProtocolFactory.h"
#include "catalogue/CatalogueIdentity.h"

namespace tavo::host {

namespace {

constexpr const char* kProgramName = "tavo-host ";
using catalogue::kProtocolName;

// A null answer from the protocol adds nothing, instead of building a string from a null pointer.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

bool VersionReport(const std::string& pluginPath, std::string& text, std::string& error) {
    harness::PluginLibrary library;
    if (!library.Load(pluginPath, error)) {
        return false;
    }
    auto* protocols = library.Get<IProtocolFactory>("IProtocolFactory");
    IProtocol* protocol = protocols != nullptr ? protocols->CreateProtocol(kProtocolName) : nullptr;
    if (protocol == nullptr) {
        error = std::string("the plug-in makes no protocol named ") + kProtocolName;
        return false;
    }
    text = std::string(kProgramName) + TAVO_PROJECT_VERSION + "\n" + pluginPath + ": protocol " +
           Text(protocol->GetProtocolName()) + " v." + std::to_string(protocol->GetProtocolVersion()) + " (" +
           Text(protocol->GetDescription()) + ")\n";
    // The protocol goes back to the factory that made it, before library goes out of scope at the
    // return.
    protocols->DestroyProtocol(protocol);
    return true;
}

}  // namespace tavo::host
