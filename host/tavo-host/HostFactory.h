#pragma once
// The host's interface factory as the HMI runtime offers it to the protocol
// module: the named runtime services, each reporting its own name and
// version. The services do nothing else here; the library only asks for
// them and lists them in its information text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boundary/IInterface.h"
#include "boundary/IInterfaceFactory.h"

namespace tavo::host {

class HostService final : public IInterface {
public:
    HostService(std::string name, std::int32_t version) : name_(std::move(name)), version_(version) {}
    ~HostService() = default;

    // Owned by the factory; the library never destroys a service.
    void* Destroy(unsigned /*flags*/) override { return this; }
    IInterface* QueryInterface(const char* name) override;
    const char* GetName() override { return name_.c_str(); }
    std::int32_t GetVersion() override { return version_; }

private:
    std::string name_;
    std::int32_t version_;
};

class HostFactory final : public IInterfaceFactory {
public:
    HostFactory();
    ~HostFactory() = default;
    HostFactory(const HostFactory&) = delete;
    HostFactory& operator=(const HostFactory&) = delete;

    IInterface* GetInterface(const char* name) override;
    void ReleaseInterface(IInterface* object) override;

    // Services handed out and not yet handed back.
    std::int32_t Outstanding() const { return outstanding_; }

private:
    std::vector<std::unique_ptr<HostService>> services_;
    std::int32_t outstanding_ = 0;
};

}  // namespace tavo::host
