/*
 * Inline element read rules in tavo::element::reads. Each rule takes a memory type's handler, the
 * current request and the caller's buffer, calls a DeviceServices or SystemService operation, and
 * returns whether the read succeeded. In many failure cases it also raises a refusal through the
 * request's protocol. Templates bind operations and refusal reasons at compile time, so every rule
 * is a plain ElementReadRule pointer. ChoosePluginRead and ChooseMobileRead pick a rule from
 * characters of a name, and FindOwnRead looks up a name's own device read. The handler's key,
 * letter, number or status index must be filled before a rule that uses it runs.
 */
#pragma once
// Element reads of Protocol_TAVO: one rule per kind of memory type. The
// binding table (MemoryBindings.cpp), the only includer, picks each memory
// type's rule.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "boundary/DeviceVariableOperations.h"
#include "boundary/ITag.h"
#include "hostlink/HostObjectCalls.h"
#include "sysvars/ElementRules.h"
#include "sysvars/StatusBlock.h"

namespace tavo::element::reads {

// A sensor that answers this has no valid value yet.
inline constexpr std::int32_t kSensorNotReady = 2147483647;
// LED number that ReadLed asks GetLed for.
inline constexpr std::int32_t kLed = 3;
// Length of the int32 array that ReadLed copies out; the request's count must reach it for
// anything to be written.
inline constexpr std::int32_t kLedValues = 6;

using Rule = ElementReadRule;
using VariableRead = bool (DeviceServices::*)(void*, std::int32_t);
using KeyedRead = bool (DeviceServices::*)(const char*, void*, std::int32_t);
using IndexedRead = bool (DeviceServices::*)(std::int32_t, std::int32_t, void*);
using SensorValueRead = bool (DeviceServices::*)(std::int32_t, std::int32_t*);
using SensorDataRead = bool (DeviceServices::*)(std::int32_t, void*);
using SlotRead = bool (DeviceServices::*)(std::int32_t, void*);
using PropertyRead = std::int32_t (SystemService::*)(void*);
using PropertyCountRead = std::int32_t (SystemService::*)(void*, std::int32_t);

inline void ClearFirstByte(void* data) { *static_cast<std::uint8_t*>(data) = 0; }
// Masking through uint32 gives a defined result for negative input, so -2 becomes 0xFFFE. Exactly
// two bytes are copied.
inline void StoreLow16(void* data, std::int32_t value) {
    const auto low = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU);
    std::memcpy(data, &low, sizeof low);
}

// --- The device's own operation, by name or key; no error of their own ---

template <VariableRead Op>
TAVO_CALLS_HOST_OBJECTS inline bool ReadVariable(const ElementHandler&, const ElementRequest& r, void* data) {
    return (r.device.*Op)(data, r.count);
}

// The key comes from the handler, not the request. A WIFI_ or GNSS_ name is passed whole as its
// own key.
template <KeyedRead Op>
TAVO_CALLS_HOST_OBJECTS inline bool ReadKeyed(const ElementHandler& h, const ElementRequest& r, void* data) {
    return (r.device.*Op)(h.key, data, r.count);
}

template <IndexedRead Op>
TAVO_CALLS_HOST_OBJECTS inline bool ReadIndexed(const ElementHandler&, const ElementRequest& r, void* data) {
    return (r.device.*Op)(r.index, r.count, data);
}

// Debug-buffer entries are addressed by the tag's byte offset.
template <VariableRead Op>
TAVO_CALLS_HOST_OBJECTS inline bool ReadAtByteOffset(const ElementHandler&, const ElementRequest& r, void* data) {
    // For DB_ST and DB_EC, the operation's count parameter receives the tag's byte offset instead.
    return (r.device.*Op)(data, r.tag.ByteOffset());
}

TAVO_CALLS_HOST_OBJECTS inline bool ReadDebugMessage(const ElementHandler&, const ElementRequest& r, void* data) {
    return r.device.ReadDB_MS(data, r.count, r.tag.ByteOffset());
}

TAVO_CALLS_HOST_OBJECTS inline bool ReadNoskPoint(const ElementHandler& h, const ElementRequest& r, void* data) {
    // Needs a handler whose letter and number were split from a Nosk name; NoskI0 gives 'I' and 0.
    return r.device.ReadNoskPoint(h.letter, h.number, data);
}

// Succeeds whatever the device did.
TAVO_CALLS_HOST_OBJECTS inline bool ReadK7(const ElementHandler& h, const ElementRequest& r, void* data) {
    // The selector depends on the model configured on the global node, and the operation's own
    // result never reaches the caller.
    r.device.ReadK7Value(K7Selector(r.config), h.key, r.index, data, r.count);
    return true;
}

// --- Sensors ---

template <SensorValueRead Op, const Refusal& Missing, const Refusal& NotReady>
TAVO_CALLS_HOST_OBJECTS inline bool ReadSensorValue(const ElementHandler&, const ElementRequest& r, void* data) {
    std::int32_t value = 0;
    // Absence is checked before readiness, so a failed call reports Missing even if the value
    // would have been the not-ready marker.
    if (!(r.device.*Op)(r.count, &value)) {
        return r.protocol.Refuse(Missing);
    }
    if (value == kSensorNotReady) {
        return r.protocol.Refuse(NotReady);
    }
    StoreNumber(data, value);
    return true;
}

// The operation fills data directly, and no not-ready check follows.
template <SensorDataRead Op, const Refusal& Missing>
TAVO_CALLS_HOST_OBJECTS inline bool ReadSensorData(const ElementHandler&, const ElementRequest& r, void* data) {
    return (r.device.*Op)(r.count, data) || r.protocol.Refuse(Missing);
}

// Reads through the variable-style signature but refuses with the reason bound at instantiation.
template <VariableRead Op, const Refusal& Missing>
TAVO_CALLS_HOST_OBJECTS inline bool ReadVariableSensor(const ElementHandler&, const ElementRequest& r, void* data) {
    return (r.device.*Op)(data, r.count) || r.protocol.Refuse(Missing);
}

// Sensor 4 as a 16-bit number; the value stays 0 when the sensor fails.
TAVO_CALLS_HOST_OBJECTS inline bool ReadTemperature16(const ElementHandler&, const ElementRequest& r, void* data) {
    std::int32_t value = 0;
    // The count is not used here, because sensor 4 is hard-wired for the 16-bit reads.
    r.device.GetTemperature(4, &value);
    StoreLow16(data, value);
    return true;
}

TAVO_CALLS_HOST_OBJECTS inline bool ReadHumidity16(const ElementHandler&, const ElementRequest& r, void* data) {
    std::int32_t value = 0;
    r.device.GetSensorHU(4, &value);
    StoreLow16(data, value);
    return true;
}

// --- Status block ---

TAVO_CALLS_HOST_OBJECTS inline bool ReadStatusWord(const ElementHandler& h, const ElementRequest&, void* data) {
    // Index comes from the parameter table: A1 reads word 2, A5 reads word 6, and A6 reads
    // kStatusExtraWord.
    StoreNumber(data, LibraryStatusBlock().Load()[static_cast<std::size_t>(h.number)]);
    return true;
}

TAVO_CALLS_HOST_OBJECTS inline bool ReadStatusAny623(const ElementHandler&, const ElementRequest&, void* data) {
    const StatusWords words = LibraryStatusBlock().Load();
    // Folds three words of one snapshot into a single 0 or 1 flag.
    StoreNumber(data, (words[6] != 0 || words[3] != 0 || words[2] != 0) ? 1 : 0);
    return true;
}

TAVO_CALLS_HOST_OBJECTS inline bool ReadStatusAny53(const ElementHandler&, const ElementRequest&, void* data) {
    const StatusWords words = LibraryStatusBlock().Load();
    // Two-word variant of the flag, using words 5 and 3.
    StoreNumber(data, (words[5] != 0 || words[3] != 0) ? 1 : 0);
    return true;
}

// --- Fixed answers ---

TAVO_CALLS_HOST_OBJECTS inline bool ReadZeroByte(const ElementHandler&, const ElementRequest&, void* data) {
    ClearFirstByte(data);
    return true;
}

// Success with no write. It backs EF and every name the read table does not match.
TAVO_CALLS_HOST_OBJECTS inline bool ReadUntouched(const ElementHandler&, const ElementRequest&, void*) { return true; }

// Plain failure with no refusal reason attached.
TAVO_CALLS_HOST_OBJECTS inline bool ReadRefusedSilently(const ElementHandler&, const ElementRequest&, void*) {
    return false;
}

// Only byte offsets 1 and 2 are recognised, and they zero the first byte before the not-available
// refusal.
TAVO_CALLS_HOST_OBJECTS inline bool ReadPotentiometer(const ElementHandler&, const ElementRequest& r, void* data) {
    const std::int32_t offset = r.tag.ByteOffset();
    if (offset == 1 || offset == 2) {
        ClearFirstByte(data);
        return r.protocol.Refuse(kPotentiometerNotAvailable);
    }
    return r.protocol.Refuse(kInvalidOffset);
}

TAVO_CALLS_HOST_OBJECTS inline bool ReadBatteryStatus(const ElementHandler&, const ElementRequest& r, void* data) {
    // Zeroes one byte, then refuses on every call.
    ClearFirstByte(data);
    return r.protocol.Refuse(kBatteryStatusNotAvailable);
}

// --- Plug-in modules ---

template <SlotRead Op>
TAVO_CALLS_HOST_OBJECTS inline bool ReadPluginPoint(const ElementHandler& h, const ElementRequest& r, void* data) {
    // A false from the slot operation sets the plug-in error, and that false is returned
    // unchanged.
    const bool done = (r.device.*Op)(h.number, data);
    if (!done) {
        r.protocol.SetError(kPluginNotAvailable.code, kPluginNotAvailable.text);
    }
    return done;
}

template <const Refusal& Reason>
TAVO_CALLS_HOST_OBJECTS inline bool ReadRefused(const ElementHandler&, const ElementRequest& r, void*) {
    return r.protocol.Refuse(Reason);
}

// The slot is validated first, so a name with both a bad slot and a bad letter reports the invalid
// slot. Only JQ15 names restrict the letter to O.
inline Rule ChoosePluginRead(std::string_view name) {
    const PluginName plugin = ParsePluginName(name);
    if (!IsValidSlot(plugin.slot)) {
        return &ReadRefused<kInvalidSlotNumber>;
    }
    if (plugin.isJq15) {
        return plugin.letter == 'O' ? &ReadPluginPoint<&DeviceServices::ReadJQ15O>
                                    : &ReadRefused<kInvalidPluginOperation>;
    }
    switch (plugin.letter) {
    case 'I': return &ReadPluginPoint<&DeviceServices::ReadJQ14I>;
    case 'D': return &ReadPluginPoint<&DeviceServices::ReadJQ14D>;
    case 'O': return &ReadPluginPoint<&DeviceServices::ReadJQ14O>;
    default: return &ReadRefused<kInvalidPluginOperation>;
    }
}

// --- LED: state, red, green, blue and the two further values ---

TAVO_CALLS_HOST_OBJECTS inline bool ReadLed(const ElementHandler&, const ElementRequest& r, void* data) {
    std::int32_t state = 0, colour = 0, fourth = 0, fifth = 0;
    r.device.GetLed(kLed, &state, &colour, &fourth, &fifth);
    // With too small a count, the read still ends in success after GetLed has run, leaving data
    // unwritten.
    if (r.count < kLedValues) {
        return true;
    }
    // Bits 16–23, 8–15 and 0–7 of colour become values 1, 2 and 3.
    const std::int32_t values[kLedValues] = {state, (colour >> 16) & 255, (colour >> 8) & 255, colour & 255, fourth,
                                             fifth};
    std::memcpy(data, values, sizeof values);
    return true;
}

// --- System services ---

template <const ServiceRow& Service>
TAVO_CALLS_HOST_OBJECTS inline bool ReadServiceState(const ElementHandler&, const ElementRequest& r, void* data) {
    SystemService* service = FetchService(Service, r);
    if (service == nullptr) {
        return false;
    }
    // GetState results below zero refuse as unreadable, while a missing service returns false
    // without any refusal.
    return service->GetState(data) >= 0 || r.protocol.Refuse(kServiceStateUnreadable);
}

// Write-only commands and unknown mobile letters: the service is still fetched first.
template <const ServiceRow& Service>
TAVO_CALLS_HOST_OBJECTS inline bool ReadServiceUnknown(const ElementHandler&, const ElementRequest& r, void*) {
    // The refusal is raised only after the service is found; a missing service just returns false.
    return FetchService(Service, r) != nullptr && r.protocol.Refuse(kUnknownMemoryType);
}

template <PropertyRead Op>
TAVO_CALLS_HOST_OBJECTS inline bool ReadMobileProperty(const ElementHandler&, const ElementRequest& r, void* data) {
    SystemService* service = FetchService(kMobile, r);
    return service != nullptr && ((service->*Op)(data) >= 0 || r.protocol.Refuse(kServicePropertyUnreadable));
}

template <PropertyCountRead Op>
TAVO_CALLS_HOST_OBJECTS inline bool ReadMobilePropertyItems(const ElementHandler&, const ElementRequest& r,
                                                            void* data) {
    SystemService* service = FetchService(kMobile, r);
    // Passes the request's count to the property call, and only the sign of the result is tested.
    return service != nullptr && ((service->*Op)(data, r.count) >= 0 || r.protocol.Refuse(kServicePropertyUnreadable));
}

TAVO_CALLS_HOST_OBJECTS inline bool ReadMobileCells(const ElementHandler&, const ElementRequest& r, void* data) {
    SystemService* service = FetchService(kMobile, r);
    // Index and count follow the buffer in this call, in that order.
    return service != nullptr &&
           (service->ReadMX(data, r.index, r.count) >= 0 || r.protocol.Refuse(kServicePropertyUnreadable));
}

// The second character of a mobile name selects the property.
struct MobileRow {
    char letter;
    Rule rule;
};
// Letters are unique across rows, so the order of lookup does not change the result.
inline constexpr MobileRow kMobileReads[] = {
    {'S', &ReadServiceState<kMobile>},
    {'T', &ReadMobileProperty<&SystemService::ReadMT>},
    {'P', &ReadMobileProperty<&SystemService::ReadMP>},
    {'N', &ReadMobileProperty<&SystemService::ReadMN>},
    {'M', &ReadMobileProperty<&SystemService::ReadMM>},
    {'L', &ReadMobileProperty<&SystemService::ReadML>},
    {'Z', &ReadMobileProperty<&SystemService::ReadMZ>},
    {'C', &ReadMobileProperty<&SystemService::ReadMC>},
    {'B', &ReadMobileProperty<&SystemService::ReadMB>},
    {'U', &ReadMobileProperty<&SystemService::ReadMU>},
    {'Y', &ReadMobileProperty<&SystemService::ReadMY>},
    {'J', &ReadMobileProperty<&SystemService::ReadMJ>},
    {'O', &ReadMobilePropertyItems<&SystemService::ReadMO>},
    {'A', &ReadMobilePropertyItems<&SystemService::ReadMA>},
    {'H', &ReadMobilePropertyItems<&SystemService::ReadMH>},
    {'F', &ReadMobilePropertyItems<&SystemService::ReadMF>},
    {'G', &ReadMobilePropertyItems<&SystemService::ReadMG>},
    {'I', &ReadMobilePropertyItems<&SystemService::ReadMI>},
    {'X', &ReadMobileCells},
};

inline Rule ChooseMobileRead(std::string_view name) {
    // Reads index 1 of the name. A name of length 0 or 1 yields '\0' and falls through to the
    // unknown rule.
    const char letter = name.size() > 1 ? name[1] : '\0';
    for (const MobileRow& row : kMobileReads) {
        if (row.letter == letter) {
            return row.rule;
        }
    }
    return &ReadServiceUnknown<kMobile>;  // D, E, R (commands), K, Q, V, W, anything else
}

// The memory type's own operation, by its name; null when it has none.
#define TAVO_OWN_READ_ROW(N) {#N, &ReadVariable<&DeviceServices::Read##N>},
// Pairs a variable's name with the rule that calls that variable's own device read.
struct OwnRead {
    std::string_view name;
    ElementReadRule rule;
};
// Built from TAVO_DEVICE_VARIABLE_READS: entry N calls DeviceServices::ReadN through ReadVariable.
inline constexpr OwnRead kOwnReads[] = {TAVO_DEVICE_VARIABLE_READS(TAVO_OWN_READ_ROW)};
#undef TAVO_OWN_READ_ROW

// Exact, case-sensitive comparison over kOwnReads in order, so the first of any duplicate names
// wins. Null means the name has no read of its own. Being constexpr, it can resolve a constant
// name at compile time.
inline constexpr Rule FindOwnRead(std::string_view name) {
    for (const OwnRead& row : kOwnReads) {
        if (row.name == name) {
            return row.rule;
        }
    }
    return nullptr;
}

}  // namespace tavo::element::reads
