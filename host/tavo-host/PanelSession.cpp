/*
 * Brings up one panel in the runtime's order. It loads the plug-in, fetches the module and
 * protocol factory by interface name, initialises the module with the host factory, creates the
 * protocol under the catalogue's name and starts it on the simulated panel for a model. Each step
 * records how far it got in module_, moduleInitialised_, protocol_ and started_. Close runs on
 * every failure and from the destructor, undoes only what was built and resets those flags, so
 * calling it again does nothing more.
 */
#include "PanelSession.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ProtocolSetup.h"
#include "catalogue/CatalogueIdentity.h"

namespace tavo::host {

namespace {

using catalogue::kProtocolName;

// Status words 0..7 and the extra word, as the runtime reports them: each
// word its own number, so that the status variables can be told apart.
constexpr std::array<std::int32_t, 9> kStatusWords = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// A null text from the plug-in becomes empty so that it can be concatenated.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

bool PanelSession::Fail(std::string& error, const std::string& reason) {
    error = reason;
    Close();
    return false;
}

bool PanelSession::Open(const std::string& pluginPath, const std::string& model, std::string& error) {
    if (!library_.Load(pluginPath, error)) {
        return false;
    }
    IInterfaceFactory* factory = library_.Factory();
    module_ = static_cast<IProtModule*>(factory->GetInterface("IProtModule"));
    protocols_ = static_cast<IProtocolFactory*>(factory->GetInterface("IProtocolFactory"));
    if (module_ == nullptr || protocols_ == nullptr) {
        return Fail(error, "the plug-in offers no protocol module or protocol factory");
    }
    if (!module_->Init(&hostFactory_)) {
        return Fail(error, "the protocol module refused the host services: " + Text(module_->GetErrorText()));
    }
    moduleInitialised_ = true;
    protocol_ = protocols_->CreateProtocol(kProtocolName);
    if (protocol_ == nullptr) {
        return Fail(error, std::string("the plug-in makes no protocol named ") + kProtocolName);
    }
    // StartProtocol takes a non-const pointer, so it gets a copy of the constant table.
    std::array<std::int32_t, 9> statusWords = kStatusWords;
    if (!harness::StartProtocol(*protocol_, panel_, model, error, statusWords.data())) {
        // Close is called directly instead of Fail because StartProtocol has already filled
        // `error`.
        Close();
        return false;
    }
    started_ = true;
    return true;
}

std::string DefaultPluginPath() {
    const std::string beside = harness::PathBesideProgram(TAVO_PLUGIN_FILE_NAME);
    std::error_code unused;
    // The packaged file name beside the program is preferred; a filesystem error counts as the
    // file being absent, and the relative build path is used instead.
    return std::filesystem::is_regular_file(beside, unused) ? beside
                                                            : harness::PathBesideProgram(TAVO_PLUGIN_RELATIVE_PATH);
}

void PanelSession::Close() {
    if (protocol_ != nullptr) {
        if (started_) {
            protocol_->Stop();
            started_ = false;
        }
        // The protocol goes back to the factory that made it, and this happens before the module's
        // Exit.
        protocols_->DestroyProtocol(protocol_);
        protocol_ = nullptr;
    }
    if (moduleInitialised_) {
        module_->Exit();
        moduleInitialised_ = false;
        // Each service obtained is to be handed back exactly once.
        if (hostFactory_.Outstanding() != 0) {
            // Services still held after Exit are reported on stderr, and the close goes on.
            std::fprintf(stderr, "tavo-host: the protocol module kept %d host services\n",
                         static_cast<int>(hostFactory_.Outstanding()));
        }
    }
}

}  // namespace tavo::host
