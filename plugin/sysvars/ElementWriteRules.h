#pragma once
// Element writes of Protocol_TAVO: one rule per kind of memory type. The
// binding table (MemoryBindings.cpp), the only includer, picks each memory
// type's rule.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "boundary/DeviceVariableOperations.h"
#include "hostlink/HostObjectCalls.h"
#include "sysvars/ElementRules.h"

namespace tavo::element::writes {

inline constexpr std::int32_t kLed = 3;
inline constexpr std::int32_t kLedValues = 6;
inline constexpr std::int32_t kColourMax = 255;

using Rule = ElementWriteRule;
using VariableWrite = bool (DeviceServices::*)(const void*, std::int32_t);
using KeyedWrite = bool (DeviceServices::*)(const char*, const void*, std::int32_t);
using IndexedWrite = bool (DeviceServices::*)(std::int32_t, std::int32_t, const void*);
using SlotWrite = bool (DeviceServices::*)(std::int32_t, const void*);
using ServiceCommand = std::int32_t (SystemService::*)();

// --- The device's own operation, by name or key; no error of their own ---

template <VariableWrite Op>
TAVO_CALLS_HOST_OBJECTS inline bool WriteVariable(const ElementHandler&, const ElementRequest& r, const void* data) {
    return (r.device.*Op)(data, r.count);
}

template <KeyedWrite Op>
TAVO_CALLS_HOST_OBJECTS inline bool WriteKeyed(const ElementHandler& h, const ElementRequest& r, const void* data) {
    return (r.device.*Op)(h.key, data, r.count);
}

template <IndexedWrite Op>
TAVO_CALLS_HOST_OBJECTS inline bool WriteIndexed(const ElementHandler&, const ElementRequest& r, const void* data) {
    return (r.device.*Op)(r.index, r.count, data);
}

TAVO_CALLS_HOST_OBJECTS inline bool WriteNoskPoint(const ElementHandler& h, const ElementRequest& r, const void* data) {
    return r.device.WriteNoskPoint(h.letter, h.number, data);
}

TAVO_CALLS_HOST_OBJECTS inline bool WriteK7(const ElementHandler& h, const ElementRequest& r, const void* data) {
    return r.device.WriteK7Value(K7Selector(r.config), h.key, r.index, data, r.count);
}

// --- Refusals and no-ops ---

template <const Refusal& Reason>
TAVO_CALLS_HOST_OBJECTS inline bool WriteRefused(const ElementHandler&, const ElementRequest& r, const void*) {
    return r.protocol.Refuse(Reason);
}

TAVO_CALLS_HOST_OBJECTS inline bool WriteRefusedSilently(const ElementHandler&, const ElementRequest&, const void*) {
    return false;
}

TAVO_CALLS_HOST_OBJECTS inline bool WriteNothing(const ElementHandler&, const ElementRequest&, const void*) {
    return true;
}

// --- Plug-in modules ---

template <SlotWrite Op>
TAVO_CALLS_HOST_OBJECTS inline bool WritePluginPoint(const ElementHandler& h, const ElementRequest& r,
                                                     const void* data) {
    const bool done = (r.device.*Op)(h.number, data);
    if (!done) {
        r.protocol.SetError(kPluginNotAvailable.code, kPluginNotAvailable.text);
    }
    return done;
}

inline Rule ChoosePluginWrite(std::string_view name) {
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

TAVO_CALLS_HOST_OBJECTS inline bool WriteLed(const ElementHandler&, const ElementRequest& r, const void* data) {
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
TAVO_CALLS_HOST_OBJECTS inline bool WriteServiceCommand(const ElementHandler&, const ElementRequest& r, const void*) {
    SystemService* service = FetchService(Service, r);
    return service != nullptr && ((service->*Command)() >= 0 || r.protocol.Refuse(Failure));
}

// The state cannot be written: the service is fetched, nothing else happens.
template <const ServiceRow& Service>
TAVO_CALLS_HOST_OBJECTS inline bool WriteServiceState(const ElementHandler&, const ElementRequest& r, const void*) {
    FetchService(Service, r);
    return false;
}

// Mobile commands run only for a non-zero first byte.
template <ServiceCommand Command, const Refusal& Failure>
TAVO_CALLS_HOST_OBJECTS inline bool WriteMobileSwitch(const ElementHandler&, const ElementRequest& r,
                                                      const void* data) {
    SystemService* service = FetchService(kMobile, r);
    if (service == nullptr) {
        return false;
    }
    if (*static_cast<const std::uint8_t*>(data) == 0) {
        return true;
    }
    return (service->*Command)() >= 0 || r.protocol.Refuse(Failure);
}

TAVO_CALLS_HOST_OBJECTS inline bool WriteMobileProperty(const ElementHandler& h, const ElementRequest& r,
                                                        const void* data) {
    SystemService* service = FetchService(kMobile, r);
    return service != nullptr && service->SetProperty(h.key, data, r.count) >= 0;
}

inline Rule ChooseMobileWrite(std::string_view name) {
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

// The memory type's own operation, by its name; null when it has none.
#define TAVO_OWN_WRITE_ROW(N) {#N, &WriteVariable<&DeviceServices::Write##N>},
struct OwnWrite {
    std::string_view name;
    ElementWriteRule rule;
};
inline constexpr OwnWrite kOwnWrites[] = {TAVO_DEVICE_VARIABLE_WRITES(TAVO_OWN_WRITE_ROW)};
#undef TAVO_OWN_WRITE_ROW

inline constexpr Rule FindOwnWrite(std::string_view name) {
    for (const OwnWrite& row : kOwnWrites) {
        if (row.name == name) {
            return row.rule;
        }
    }
    return nullptr;
}

}  // namespace tavo::element::writes
