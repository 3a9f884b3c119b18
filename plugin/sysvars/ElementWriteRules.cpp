// Element writes of Protocol_TAVO: one rule per kind of memory type, and the
// table that picks the rule for a memory-type name, in the order in which
// the rules take precedence.
#include <cstdint>
#include <cstring>

#include "hostlink/HostObjectCalls.h"
#include "sysvars/DeviceVariableLists.h"
#include "sysvars/ElementRules.h"

namespace tavo {
namespace element {
namespace {

constexpr std::int32_t kLed = 3;
constexpr std::int32_t kLedValues = 6;
constexpr std::int32_t kColourMax = 255;

using Rule = ElementWriteRule;
using VariableWrite = bool (DeviceServices::*)(const void*, std::int32_t);
using KeyedWrite = bool (DeviceServices::*)(const char*, const void*, std::int32_t);
using IndexedWrite = bool (DeviceServices::*)(std::int32_t, std::int32_t, const void*);
using SlotWrite = bool (DeviceServices::*)(std::int32_t, const void*);
using ServiceCommand = std::int32_t (SystemService::*)();

// --- The device's own operation, by name or key; no error of their own ---

template <VariableWrite Op>
TAVO_CALLS_HOST_OBJECTS bool WriteVariable(const ElementHandler&, const ElementRequest& r, const void* data) {
    return (r.device.*Op)(data, r.count);
}

template <KeyedWrite Op>
TAVO_CALLS_HOST_OBJECTS bool WriteKeyed(const ElementHandler& h, const ElementRequest& r, const void* data) {
    return (r.device.*Op)(h.key, data, r.count);
}

template <IndexedWrite Op>
TAVO_CALLS_HOST_OBJECTS bool WriteIndexed(const ElementHandler&, const ElementRequest& r, const void* data) {
    return (r.device.*Op)(r.index, r.count, data);
}

TAVO_CALLS_HOST_OBJECTS bool WriteNoskPoint(const ElementHandler& h, const ElementRequest& r, const void* data) {
    return r.device.WriteNoskPoint(h.letter, h.number, data);
}

TAVO_CALLS_HOST_OBJECTS bool WriteK7(const ElementHandler& h, const ElementRequest& r, const void* data) {
    return r.device.WriteK7Value(K7Selector(r.config), h.key, r.index, data, r.count);
}

// --- Refusals and no-ops ---

template <const Refusal& Reason>
TAVO_CALLS_HOST_OBJECTS bool WriteRefused(const ElementHandler&, const ElementRequest& r, const void*) {
    return r.protocol.Refuse(Reason);
}

TAVO_CALLS_HOST_OBJECTS bool WriteRefusedSilently(const ElementHandler&, const ElementRequest&, const void*) {
    return false;
}

TAVO_CALLS_HOST_OBJECTS bool WriteNothing(const ElementHandler&, const ElementRequest&, const void*) { return true; }

// --- Plug-in modules ---

template <SlotWrite Op>
TAVO_CALLS_HOST_OBJECTS bool WritePluginPoint(const ElementHandler& h, const ElementRequest& r, const void* data) {
    const bool done = (r.device.*Op)(h.number, data);
    if (!done) {
        r.protocol.SetError(kPluginNotAvailable.code, kPluginNotAvailable.text);
    }
    return done;
}

Rule ChoosePluginWrite(std::string_view name) {
    const PluginName plugin = ParsePluginName(name);
    if (!IsValidSlot(plugin.slot)) {
        return &WriteRefused<kInvalidSlotNumber>;
    }
    if (plugin.letter != 'O') {
        return &WriteRefused<kInvalidPluginOperation>;
    }
    return plugin.isJq15 ? &WritePluginPoint<&DeviceServices::WriteJQ15O>
                         : &WritePluginPoint<&DeviceServices::WriteJQ14O>;
}

// --- LED: state, red, green, blue and the two further values ---

TAVO_CALLS_HOST_OBJECTS bool WriteLed(const ElementHandler&, const ElementRequest& r, const void* data) {
    if (r.count < kLedValues) {
        return true;
    }
    std::int32_t values[kLedValues];
    std::memcpy(values, data, sizeof values);
    for (int channel = 1; channel <= 3; ++channel) {
        if (values[channel] > kColourMax) {
            values[channel] = kColourMax;
        }
    }
    // Unsigned arithmetic: a negative channel wraps as the device expects
    // instead of overflowing.
    const auto colour =
        static_cast<std::int32_t>((static_cast<std::uint32_t>(values[1]) << 16) +
                                  (static_cast<std::uint32_t>(values[2]) << 8) + static_cast<std::uint32_t>(values[3]));
    r.device.SetLed(kLed, values[0], colour, values[4], values[5]);
    return true;
}

// --- System services ---

// Whatever value is written, the command runs.
template <const ServiceRow& Service, ServiceCommand Command, const Refusal& Failure>
TAVO_CALLS_HOST_OBJECTS bool WriteServiceCommand(const ElementHandler&, const ElementRequest& r, const void*) {
    SystemService* service = FetchService(Service, r);
    return service != nullptr && ((service->*Command)() >= 0 || r.protocol.Refuse(Failure));
}

// The state cannot be written: the service is fetched, nothing else happens.
template <const ServiceRow& Service>
TAVO_CALLS_HOST_OBJECTS bool WriteServiceState(const ElementHandler&, const ElementRequest& r, const void*) {
    FetchService(Service, r);
    return false;
}

// Mobile commands run only for a non-zero first byte.
template <ServiceCommand Command, const Refusal& Failure>
TAVO_CALLS_HOST_OBJECTS bool WriteMobileSwitch(const ElementHandler&, const ElementRequest& r, const void* data) {
    SystemService* service = FetchService(kMobile, r);
    if (service == nullptr) {
        return false;
    }
    if (*static_cast<const std::uint8_t*>(data) == 0) {
        return true;
    }
    return (service->*Command)() >= 0 || r.protocol.Refuse(Failure);
}

TAVO_CALLS_HOST_OBJECTS bool WriteMobileProperty(const ElementHandler& h, const ElementRequest& r, const void* data) {
    SystemService* service = FetchService(kMobile, r);
    return service != nullptr && service->SetProperty(h.key, data, r.count) >= 0;
}

Rule ChooseMobileWrite(std::string_view name) {
    if (name == "ME") {
        return &WriteMobileSwitch<&SystemService::StartService, kCouldNotStartService>;
    }
    if (name == "MD") {
        return &WriteMobileSwitch<&SystemService::StopService, kCouldNotStopService>;
    }
    if (name == "MR") {
        return &WriteMobileSwitch<&SystemService::RestartService, kCouldNotRestartService>;
    }
    return &WriteMobileProperty;
}

#define TAVO_WRITE_VARIABLE_ROW(N) {#N, Match::Exact, &WriteVariable<&DeviceServices::Write##N>},

// First matching row wins; a name that matches none is accepted and nothing is done.
constexpr RuleRow<Rule> kWriteRules[] = {
    // One operation per memory type.
    TAVO_VARIABLE_WRITES(TAVO_WRITE_VARIABLE_ROW){"DB", Match::Exact, &WriteVariable<&DeviceServices::WriteDB>},
    // DB_ST, DB_EC and DB_MS have no write operation of their own; WriteDB
    // would overwrite a different variable, so they are refused.
    {"DB_", Match::Prefix, &WriteRefusedSilently},
    // Keyed and indexed operations.
    {"WIFI_", Match::Prefix, &WriteKeyed<&DeviceServices::WriteWifi>},
    {"GNSS_", Match::Prefix, &WriteKeyed<&DeviceServices::WriteGnss>},
    {"Uom", Match::Exact, &WriteKeyed<&DeviceServices::WriteConfigValue>},
    {"DG", Match::Exact, &WriteKeyed<&DeviceServices::WriteSystemValue>},
    {"HAP_TIMEOUT", Match::Exact, &WriteKeyed<&DeviceServices::WriteHap>},
    {"HAP_MODE", Match::Exact, &WriteKeyed<&DeviceServices::WriteHap>},
    {"NFC", Match::Prefix, &WriteIndexed<&DeviceServices::WriteNfc>},
    {"RET_MEM", Match::Exact, &WriteIndexed<&DeviceServices::WriteRetentive>},
    {"NoskI0", Match::Exact, &WriteNoskPoint},
    {"NoskI1", Match::Exact, &WriteNoskPoint},
    {"NoskL3", Match::Exact, &WriteNoskPoint},
    {"NoskL4", Match::Exact, &WriteNoskPoint},
    {"K7_", Match::Prefix, &WriteK7},
    // Plug-in modules; the I variables belong to modules too.
    {"JQ14#", Match::Prefix, nullptr, &ChoosePluginWrite},
    {"JQ15#", Match::Prefix, nullptr, &ChoosePluginWrite},
    {"I", Match::Prefix, &WriteRefused<kPluginNotAvailable>},
    // LED and services.
    {"LED1", Match::Exact, &WriteLed},
    {"XCE", Match::Exact, &WriteServiceCommand<kCloud, &SystemService::StartService, kCouldNotStartService>},
    {"XCD", Match::Exact, &WriteServiceCommand<kCloud, &SystemService::StopService, kCouldNotStopService>},
    {"XCR", Match::Exact, &WriteServiceCommand<kCloud, &SystemService::RestartService, kCouldNotRestartService>},
    {"XCS", Match::Exact, &WriteServiceState<kCloud>},
    {"XVE", Match::Exact, &WriteServiceCommand<kVnc, &SystemService::StartService, kCouldNotStartService>},
    {"XVD", Match::Exact, &WriteServiceCommand<kVnc, &SystemService::StopService, kCouldNotStopService>},
    {"XVR", Match::Exact, &WriteServiceCommand<kVnc, &SystemService::RestartService, kCouldNotRestartService>},
    {"XVS", Match::Exact, &WriteServiceState<kVnc>},
    {"XTE", Match::Exact, &WriteServiceCommand<kTelnet, &SystemService::StartService, kCouldNotStartService>},
    {"XTD", Match::Exact, &WriteServiceCommand<kTelnet, &SystemService::StopService, kCouldNotStopService>},
    {"XTS", Match::Exact, &WriteServiceState<kTelnet>},
    {"M", Match::Prefix, nullptr, &ChooseMobileWrite},
    // Refusals.
    {"EF", Match::Exact, &WriteRefused<kVibrationNotAvailable>},
    {"Lumbo", Match::Prefix, &WriteRefusedSilently},
    {"Ferrox", Match::Prefix, &WriteRefusedSilently},
    {"Wendol", Match::Prefix, &WriteRefusedSilently},
    {"V1", Match::Exact, &WriteRefusedSilently},
    {"L2", Match::Exact, &WriteRefusedSilently},
    {"C1", Match::Exact, &WriteRefusedSilently},
    {"C2", Match::Exact, &WriteRefusedSilently},
    {"C3", Match::Exact, &WriteRefusedSilently},
    {"J1", Match::Exact, &WriteRefusedSilently},
    {"K1", Match::Exact, &WriteRefusedSilently},
    {"K2", Match::Exact, &WriteRefusedSilently},
    {"K3", Match::Exact, &WriteRefusedSilently},
    {"K4", Match::Exact, &WriteRefusedSilently},
    {"K5", Match::Exact, &WriteRefusedSilently},
    {"S1", Match::Exact, &WriteRefusedSilently},
    {"S2", Match::Exact, &WriteRefusedSilently},
    {"S3", Match::Exact, &WriteRefusedSilently},
    {"S4", Match::Exact, &WriteRefusedSilently},
    {"SYS_COUNTRY", Match::Exact, &WriteRefusedSilently},
};

#undef TAVO_WRITE_VARIABLE_ROW

}  // namespace
}  // namespace element

ElementWriteRule ResolveWriteRule(std::string_view name) {
    return element::FirstMatchingRule(element::kWriteRules, name, &element::WriteNothing);
}

}  // namespace tavo
