#pragma once
// A stand-in for the host's interface factory: it answers a chosen set of
// service names with service objects that report their own name and
// version, and records every request and every hand-back.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "boundary/IInterface.h"
#include "boundary/IInterfaceFactory.h"

namespace tavo::testing {

class StandInService final : public IInterface {
public:
    StandInService(std::string name, std::int32_t version) : name_(std::move(name)), version_(version) {}
    ~StandInService() = default;

    void* Destroy(unsigned /*flags*/) override { return this; }  // owned by the factory
    IInterface* QueryInterface(const char* name) override { return name_ == name ? this : nullptr; }
    const char* GetName() override { return name_.c_str(); }
    std::int32_t GetVersion() override { return version_; }

private:
    std::string name_;
    std::int32_t version_;
};

class StandInHostFactory final : public IInterfaceFactory {
public:
    // Answers exactly these names; each service reports version 1 + its position.
    explicit StandInHostFactory(const std::vector<std::string>& offered) {
        std::int32_t version = 1;
        for (const std::string& name : offered) {
            services_[name] = std::make_unique<StandInService>(name, version++);
        }
    }
    ~StandInHostFactory() = default;

    IInterface* GetInterface(const char* name) override {
        requested.emplace_back(name);
        auto found = services_.find(name);
        return found == services_.end() ? nullptr : found->second.get();
    }

    void ReleaseInterface(IInterface* object) override {
        released.emplace_back(object != nullptr ? object->GetName() : "(null)");
    }

    IInterface* Service(const std::string& name) const {
        auto found = services_.find(name);
        return found == services_.end() ? nullptr : found->second.get();
    }

    std::vector<std::string> requested;  // names asked for, in order
    std::vector<std::string> released;   // names handed back, in order

private:
    std::map<std::string, std::unique_ptr<StandInService>> services_;
};

inline const std::vector<std::string> kRequiredServices = {"IMultiTask2", "ISerialFactory", "ISocketFactory",
                                                           "ICDSBuffer"};
inline const std::vector<std::string> kAllServices = {"IMultiTask2", "ISerialFactory", "ISocketFactory",
                                                      "ICDSBuffer",  "IDiag",          "IPermanentStorage",
                                                      "IDriverInterface", "ISmux",     "IFastTimer"};

}  // namespace tavo::testing
