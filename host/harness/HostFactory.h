#pragma once
// The host's interface factory as the HMI runtime offers it to the protocol
// module: named runtime services, each reporting its own name and version.
// The services do nothing else; the library only asks for them and lists
// them in its information text. The factory records every request and every
// hand-back, so that tests can check what the module asked for and returned.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boundary/IInterface.h"
#include "boundary/IInterfaceFactory.h"

namespace tavo::harness {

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

struct ServiceOffer {
    std::string name;
    std::int32_t version;
};

// The services the HMI runtime offers, with the versions it reports.
std::vector<ServiceOffer> RuntimeServices();
// These names, reporting versions 1, 2, 3, ... in their order.
std::vector<ServiceOffer> NumberedServices(const std::vector<std::string>& names);

class HostFactory final : public IInterfaceFactory {
public:
    // Answers exactly the offered names.
    explicit HostFactory(const std::vector<ServiceOffer>& offered = RuntimeServices());
    ~HostFactory() = default;
    HostFactory(const HostFactory&) = delete;
    HostFactory& operator=(const HostFactory&) = delete;

    IInterface* GetInterface(const char* name) override;
    void ReleaseInterface(IInterface* object) override;

    // The offered service of that name, or null; asking here is not recorded.
    IInterface* Service(const std::string& name) const;
    // Names asked for, in order, offered or not.
    const std::vector<std::string>& Requested() const { return requested_; }
    // Names of the services handed back, in order ("(null)" for a null one).
    const std::vector<std::string>& Released() const { return released_; }
    // Services handed out and not yet handed back.
    std::int32_t Outstanding() const { return outstanding_; }

private:
    std::vector<std::unique_ptr<HostService>> services_;
    std::vector<std::string> requested_;
    std::vector<std::string> released_;
    std::int32_t outstanding_ = 0;
};

}  // namespace tavo::harness
