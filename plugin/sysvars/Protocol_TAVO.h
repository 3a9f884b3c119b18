#pragma once
// Protocol_TAVO: the system-variables protocol. It presents the panel's
// system variables as tags and reads and writes them through the device
// services that the host hands over.
//
// Final class: it adds no slots, and its destructor is not virtual either, so
// that its table ends with slot 91 (a virtual destructor would append two
// hidden entries); slot 0 destroys it through DestroyObject. Its overrides
// are spread over several sources, one per concern; each group names its file.

#include <cstdint>

#include "boundary/DeviceServices.h"
#include "catalogue/CatalogueIdentity.h"
#include "config/ConfigParser.h"
#include "framework/ProtgenProtocol.h"
#include "sysvars/Catalogue.h"
#include "sysvars/ElementHandler.h"

namespace tavo {

class Protocol_TAVO final : public ProtgenProtocol {
public:
    static constexpr const char* kClassName = "Protocol_TAVO";
    static constexpr const char* kProtocolName = catalogue::kProtocolName;
    static constexpr std::int32_t kVersion = 100;
    static constexpr std::int32_t kProtocolVersion = catalogue::kProtocolVersion;
    static constexpr std::int32_t kProtocolSubtype = 0;
    static constexpr const char* kDescription = catalogue::kProtocolFullName;

    Protocol_TAVO();
    Protocol_TAVO(const Protocol_TAVO&) = delete;
    Protocol_TAVO& operator=(const Protocol_TAVO&) = delete;
    // Own data first, then ProtocolBase destroys the listed tags.
    ~Protocol_TAVO();

    // --- Constant answers (Protocol_TAVO.cpp) ---
    void* Destroy(unsigned flags) override;
    IInterface* QueryInterface(const char* name) override;
    const char* GetName() override;
    std::int32_t GetVersion() override;
    const char* GetProtocolName() override;
    std::int32_t GetProtocolVersion() override;
    std::int32_t GetProtocolSubtype() override;
    const char* GetDescription() override;
    std::int32_t GetMaxTime(std::int32_t argument) override;
    const char* const* GetSpecFieldNames() override;

    // --- Configuration (Protocol_TAVO.cpp) ---
    bool Configure(const char* configuration) override;

    // --- Tags (TavoNewTag.cpp) ---
    ITag* NewTag(const char* specification) override;

    // --- Lifecycle and device services (TavoLifecycle.cpp) ---
    bool Control(ControlCode code, void* data) override;
    bool Start() override;
    bool Stop() override;

    // --- Element reads and writes (TavoElements.cpp) ---
    bool ReadElements(ITag* tag, std::int32_t index, void* buffer, std::int32_t count) override;
    bool WriteElements(ITag* tag, std::int32_t index, const void* data, std::int32_t count) override;

    // --- Console and description (TavoConsole.cpp) ---
    bool ConsoleCommand(const char* line, char* output, std::int32_t size) override;
    const char* GetXmlDescription() override;

    // The host's device services (ControlCode::DeviceServices); null until handed over.
    DeviceServices* GetDeviceServices() const { return deviceServices_; }
    bool IsStarted() const { return started_; }

private:
    // The rules of the tag's memory type for an element request; null after
    // refusing it (not started, no memory type).
    const ElementHandler* ElementRules(ITag* tag, ElementHandler& resolved);

    // The model families and their memory types: one immutable table shared
    // by every protocol object, so that creating a protocol stays cheap.
    const Catalogue& catalogue_ = SharedCatalogue();
    // Parameter sets from the last successful configuration.
    ConfigParser config_;
    // Not owned: the host's object, replaceable at any time by ControlCode::DeviceServices.
    DeviceServices* deviceServices_ = nullptr;
    // Between a successful Start and a successful Stop.
    bool started_ = false;
};

}  // namespace tavo
