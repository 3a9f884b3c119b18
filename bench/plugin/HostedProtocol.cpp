/*
 * Loads the TAVO library once per program and builds a started protocol on top of it.
 * `HostedProtocol` takes the factory from the `LoadedPlugin` singleton, creates a "TAVO" protocol,
 * queries it for `IProtocol7` and hands it to `StartProtocol`. Each step that fails records its
 * reason in `error_` and stops there. `Error()` stays empty only when every step succeeded.
 */
#include "HostedProtocol.h"

#include "ProtocolSetup.h"

namespace tavo::bench {

LoadedPlugin& LoadedPlugin::Instance() {
    // Built on the first call and kept until the program exits, so every benchmark shares one
    // loaded library.
    static LoadedPlugin plugin;
    return plugin;
}

LoadedPlugin::LoadedPlugin() : library_(TAVO_LIBRARY_PATH) {
    if (!library_.Loaded()) {
        error_ = library_.Error();
        return;
    }
    protocols_ = library_.Get<IProtocolFactory>("IProtocolFactory");
    if (protocols_ == nullptr) {
        error_ = "no IProtocolFactory";
    }
}

HostedProtocol::HostedProtocol(DeviceServices& device, const std::string& model) {
    LoadedPlugin& plugin = LoadedPlugin::Instance();
    protocols_ = plugin.Protocols();
    if (protocols_ == nullptr) {
        error_ = plugin.Error();
        return;
    }
    IProtocol* created = protocols_->CreateProtocol("TAVO");
    if (created == nullptr) {
        error_ = "CreateProtocol(\"TAVO\") failed";
        return;
    }
    protocol_ = static_cast<IProtocol7*>(created->QueryInterface("IProtocol7"));
    // Without the `IProtocol7` view the destructor cannot reach the object, so it is destroyed
    // here instead.
    if (protocol_ == nullptr) {
        protocols_->DestroyProtocol(created);
        error_ = "no IProtocol7";
        return;
    }
    harness::StartProtocol(*protocol_, device, model, error_);
}

HostedProtocol::~HostedProtocol() {
    // This also runs when `StartProtocol` failed, because `protocol_` is already set by then.
    if (protocol_ != nullptr) {
        protocol_->Stop();
        protocols_->DestroyProtocol(protocol_);
    }
}

ITag* HostedProtocol::CreateTag(const std::string& specification) {
    ITag* tag = protocol_ != nullptr ? protocol_->CreateTag(specification.c_str()) : nullptr;
    // A tag refused after an earlier failure keeps that earlier message, so `Error()` names the
    // first cause.
    if (tag == nullptr && error_.empty()) {
        Fail("CreateTag " + specification);
    }
    return tag;
}

bool HostedProtocol::Fail(const std::string& step) {
    error_ = step + ": " + protocol_->GetLastErrorText();
    return false;
}

}  // namespace tavo::bench
