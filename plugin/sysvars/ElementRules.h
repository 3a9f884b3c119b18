#pragma once
// Pieces shared by the read and the write rules of Protocol_TAVO: the
// system services, the K7 selector, plug-in names and the value copies.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "boundary/DeviceServices.h"
#include "catalogue/ModelFacts.h"
#include "config/ConfigParser.h"
#include "framework/ProtocolBase.h"
#include "hostlink/HostObjectCalls.h"
#include "sysvars/ElementHandler.h"
#include "sysvars/ElementTexts.h"

namespace tavo::element {

// A system service by the name the device knows it by.
struct ServiceRow {
    const char* name;
    Refusal cannotCreate;
};

inline constexpr ServiceRow kCloud{"cloud", kNoCloudService};
inline constexpr ServiceRow kVnc{"x11vnc", kNoVncService};
inline constexpr ServiceRow kTelnet{"telnet", kNoTelnetService};
inline constexpr ServiceRow kMobile{"mobile", kNoMobileService};

// The service object, or null after recording why there is none.
TAVO_CALLS_HOST_OBJECTS inline SystemService* FetchService(const ServiceRow& row, const ElementRequest& request) {
    SystemService* service = request.device.GetService(row.name);
    if (service == nullptr) {
        request.protocol.SetError(row.cannotCreate.code, row.cannotCreate.text);
    }
    return service;
}

// A whole 32-bit number into an unaligned element buffer.
inline void StoreNumber(void* data, std::int32_t value) { std::memcpy(data, &value, sizeof value); }

// 0 when the global model is the one whose K7 values use selector 0, else 1.
inline std::int32_t K7Selector(const ConfigParser& config) {
    return config.GetNodeParams(kGlobalNode).model == catalogue::kK7SelectorZeroModel ? 0 : 1;
}

// The plug-in module of a JQ14/JQ15 name: slot := digit - 1, then the point letter.
struct PluginName {
    bool isJq15;
    std::int32_t slot;
    char letter;
};
inline PluginName ParsePluginName(std::string_view name) {
    // "JQ14#" digit letter
    const char digit = name.size() > 5 ? name[5] : '\0';
    const char letter = name.size() > 6 ? name[6] : '\0';
    return {name.starts_with("JQ15"), static_cast<std::int32_t>(digit - '0') - 1, letter};
}
inline bool IsValidSlot(std::int32_t slot) { return slot >= 0 && slot <= 3; }

}  // namespace tavo::element
