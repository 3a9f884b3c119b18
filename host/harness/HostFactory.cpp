/*
 * Builds one service per offer and hands them out by name, recording each request and each
 * hand-back and counting the services not yet returned.
 */
#include "HostFactory.h"

namespace tavo::harness {

std::vector<ServiceOffer> RuntimeServices() {
    return {
        {"IMultiTask2", 210},      {"ISerialFactory", 140}, {"ISocketFactory", 160},
        {"ICDSBuffer", 100},       {"IDiag", 100},          {"IPermanentStorage", 110},
        {"IDriverInterface", 120}, {"ISmux", 100},          {"IFastTimer", 100},
    };
}

std::vector<ServiceOffer> NumberedServices(const std::vector<std::string>& names) {
    std::vector<ServiceOffer> offers;
    // Numbering starts at 1 in list order: {"A", "B"} gives A version 1 and B version 2; a
    // repeated name gets its own number each time.
    std::int32_t version = 1;
    for (const std::string& name : names) {
        offers.push_back({name, version++});
    }
    return offers;
}

// A service answers only to its own name, returning itself; a null name matches nothing.
IInterface* HostService::QueryInterface(const char* name) { return name != nullptr && name_ == name ? this : nullptr; }

HostFactory::HostFactory(const std::vector<ServiceOffer>& offered) {
    for (const ServiceOffer& offer : offered) {
        services_.push_back(std::make_unique<HostService>(offer.name, offer.version));
    }
}

IInterface* HostFactory::GetInterface(const char* name) {
    // Every request is recorded before the lookup, null and unoffered names included, so
    // Requested() shows what the module asked for even when it got nothing.
    requested_.emplace_back(name != nullptr ? name : "(null)");
    IInterface* service = name != nullptr ? Service(name) : nullptr;
    if (service != nullptr) {
        ++outstanding_;
    }
    return service;
}

void HostFactory::ReleaseInterface(IInterface* object) {
    released_.emplace_back(object != nullptr ? object->GetName() : "(null)");
    // Any non-null object lowers the count, even one the factory never handed out, so
    // Outstanding() can go below zero.
    if (object != nullptr) {
        --outstanding_;
    }
}

IInterface* HostFactory::Service(const std::string& name) const {
    // Linear search in offer order; with repeated names the first offer wins.
    for (const auto& service : services_) {
        if (name == service->GetName()) {
            return service.get();
        }
    }
    return nullptr;
}

}  // namespace tavo::harness
