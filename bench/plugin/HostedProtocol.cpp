#include "HostedProtocol.h"

#include <cstring>

namespace tavo::bench {

LoadedPlugin& LoadedPlugin::Instance() {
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
    if (protocol_ == nullptr) {
        protocols_->DestroyProtocol(created);
        error_ = "no IProtocol7";
        return;
    }
    // The pointer lies at the start of a block of 32-bit words.
    DeviceServices* pointer = &device;
    std::int32_t block[2] = {};
    std::memcpy(block, &pointer, sizeof pointer);
    if (!protocol_->Control(ControlCode::DeviceServices, block)) {
        Fail("Control(DeviceServices)");
        return;
    }
    if (!protocol_->Configure(("CfgVer=1 model=" + model).c_str())) {
        Fail("Configure");
        return;
    }
    if (!protocol_->Start()) {
        Fail("Start");
    }
}

HostedProtocol::~HostedProtocol() {
    if (protocol_ != nullptr) {
        protocol_->Stop();
        protocols_->DestroyProtocol(protocol_);
    }
}

ITag* HostedProtocol::CreateTag(const std::string& specification) {
    ITag* tag = protocol_ != nullptr ? protocol_->CreateTag(specification.c_str()) : nullptr;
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
