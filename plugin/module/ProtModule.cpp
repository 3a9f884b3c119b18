/*
 * Gets the host's services through the host factory on the first Init and releases them on the
 * last Exit. useCount_ counts nested pairs in between, and the destructor and Destroy each perform
 * one Exit. errorText_ keeps the message of the last failed Init.
 */
#include "module/ProtModule.h"

#include "hostlink/HostObjectCalls.h"
#include "hostlink/HostServices.h"
#include "hostlink/NameMatch.h"

namespace tavo {

ProtModule::~ProtModule() { Exit(); }

// flags is ignored: the object stays alive and is not freed.
void* ProtModule::Destroy(unsigned /*flags*/) {
    Exit();
    return this;
}

IInterface* ProtModule::QueryInterface(const char* name) {
    if (NameEquals(name, kName) || NameEquals(name, kInterfaceName)) {
        return this;
    }
    return nullptr;
}

const char* ProtModule::GetName() { return kName; }

std::int32_t ProtModule::GetVersion() { return kVersion; }

TAVO_CALLS_HOST_OBJECTS bool ProtModule::Init(IInterfaceFactory* hostFactory) {
    // A nested Init only counts up; the factory passed in is ignored.
    if (useCount_ != 0) {
        ++useCount_;
        return true;
    }
    // Without a factory every required service is missing.
    for (std::size_t i = 0; i < kHostServiceRows.size(); ++i) {
        const HostServiceRow& row = kHostServiceRows[i];
        IInterface* service = hostFactory != nullptr ? hostFactory->GetInterface(row.interfaceName) : nullptr;
        // Every row's pointer is written, so an optional service the host lacks is reset to null.
        HostServicePointer(row.service) = service;
        if (service == nullptr && row.required) {
            ReleaseObtainedRequired(i, hostFactory);
            // Set only on failure; a successful Init leaves an earlier message in place.
            errorText_ = row.missingMessage;
            return false;
        }
    }
    // Kept so the last Exit releases through the same factory that gave the services.
    hostFactory_ = hostFactory;
    useCount_ = 1;
    return true;
}

// The required services come first in the table, so the first `obtainedCount`
// rows are exactly the required services obtained by this Init.
TAVO_CALLS_HOST_OBJECTS void ProtModule::ReleaseObtainedRequired(std::size_t obtainedCount,
                                                                 IInterfaceFactory* factory) {
    for (std::size_t i = 0; i < obtainedCount; ++i) {
        IInterface*& pointer = HostServicePointer(kHostServiceRows[i].service);
        factory->ReleaseInterface(pointer);
        pointer = nullptr;
    }
}

TAVO_CALLS_HOST_OBJECTS void ProtModule::Exit() {
    // For example, after Init, Init, Exit, the count is 1. The next Exit releases every non-null
    // service in kHostServiceReleaseOrder and brings the count to 0.
    if (useCount_ == 1) {
        for (HostService service : kHostServiceReleaseOrder) {
            IInterface*& pointer = HostServicePointer(service);
            if (pointer != nullptr) {
                hostFactory_->ReleaseInterface(pointer);
                pointer = nullptr;
            }
        }
        hostFactory_ = nullptr;
    }
    // With a count of 0 nothing happens, so the destructor's Exit after balanced pairs is
    // harmless.
    if (useCount_ > 0) {
        --useCount_;
    }
}

const char* ProtModule::GetErrorText() { return errorText_; }

}  // namespace tavo
