/*
 * Creates one service object per table row and hands them out by exact, case-sensitive name. Each
 * successful GetInterface raises a counter that each non-null ReleaseInterface lowers, so
 * Outstanding counts services not yet given back.
 */
#include "HostFactory.h"

#include <cstring>

namespace tavo::host {

namespace {

struct ServiceRow {
    const char* name;
    std::int32_t version;
};

// What this runtime offers, with the versions it reports.
constexpr ServiceRow kServices[] = {
    {"IMultiTask2", 210},       {"ISerialFactory", 140}, {"ISocketFactory", 160},
    {"ICDSBuffer", 100},        {"IDiag", 100},          {"IPermanentStorage", 110},
    {"IDriverInterface", 120},  {"ISmux", 100},          {"IFastTimer", 100},
};

}  // namespace

// A service answers only to its own name; a null or different name yields null.
IInterface* HostService::QueryInterface(const char* name) {
    return name != nullptr && name_ == name ? this : nullptr;
}

HostFactory::HostFactory() {
    for (const ServiceRow& row : kServices) {
        services_.push_back(std::make_unique<HostService>(row.name, row.version));
    }
}

IInterface* HostFactory::GetInterface(const char* name) {
    for (const auto& service : services_) {
        if (name != nullptr && std::strcmp(service->GetName(), name) == 0) {
            // Only a found service is counted; a null or unknown name returns null and leaves the
            // count alone.
            ++outstanding_;
            return service.get();
        }
    }
    return nullptr;
}

void HostFactory::ReleaseInterface(IInterface* object) {
    if (object != nullptr) {
        --outstanding_;
    }
}

}  // namespace tavo::host
