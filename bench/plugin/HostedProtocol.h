#pragma once
// The TAVO library loaded with the dynamic loader, as a host loads it, and a
// protocol object made by it that runs on the simulated panel: device
// services handed over with ControlCode::DeviceServices, configured for a model, started.
// The benchmarks reach every object through its table of virtual operations.

#include <cstdint>
#include <string>

#include "PluginLibrary.h"
#include "boundary/DeviceServices.h"
#include "boundary/IProtocol.h"
#include "boundary/IProtocolFactory.h"

namespace tavo::bench {

// The loaded library, once per program; it stays loaded until the end.
class LoadedPlugin {
public:
    static LoadedPlugin& Instance();

    // Null when the library or its export could not be had (see Error()).
    IProtocolFactory* Protocols() const { return protocols_; }
    const std::string& Error() const { return error_; }

private:
    LoadedPlugin();
    harness::PluginLibrary library_;
    IProtocolFactory* protocols_ = nullptr;
    std::string error_;
};

class HostedProtocol {
public:
    // Creates, hands over `device`, configures "CfgVer=1 model=<model>" and starts.
    HostedProtocol(DeviceServices& device, const std::string& model);
    ~HostedProtocol();
    HostedProtocol(const HostedProtocol&) = delete;
    HostedProtocol& operator=(const HostedProtocol&) = delete;

    // Empty when the protocol runs.
    const std::string& Error() const { return error_; }
    IProtocol7* operator->() const { return protocol_; }
    IProtocol7& Protocol() const { return *protocol_; }

    // A tag owned by the protocol; null (with Error() set) when refused.
    ITag* CreateTag(const std::string& specification);

private:
    bool Fail(const std::string& step);

    IProtocolFactory* protocols_ = nullptr;
    IProtocol7* protocol_ = nullptr;
    std::string error_;
};

}  // namespace tavo::bench
