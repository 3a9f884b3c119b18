// Element reads of Protocol_TAVO: one rule per kind of memory type, and the
// table that picks the rule for a memory-type name, in the order in which
// the rules take precedence.
#include <cstdint>
#include <cstring>

#include "boundary/ITag.h"
#include "catalogue/ModelFacts.h"
#include "config/ConfigParser.h"
#include "hostlink/HostObjectCalls.h"
#include "sysvars/DeviceVariableLists.h"
#include "sysvars/ElementRules.h"
#include "sysvars/StatusBlock.h"

namespace tavo {
namespace element {
namespace {

// A sensor that answers this has no valid value yet.
constexpr std::int32_t kSensorNotReady = 2147483647;
// LED selector that ReadLed passes to GetLed as the first argument.
constexpr std::int32_t kLed = 3;
// Number of int32 values that ReadLed writes: the state, three colour bytes, and the fourth and
// fifth values. A request whose count is below this gets nothing written.
constexpr std::int32_t kLedValues = 6;

using Rule = ElementReadRule;
using VariableRead = bool (DeviceServices::*)(void*, std::int32_t);
using KeyedRead = bool (DeviceServices::*)(const char*, void*, std::int32_t);
using IndexedRead = bool (DeviceServices::*)(std::int32_t, std::int32_t, void*);
using SensorValueRead = bool (DeviceServices::*)(std::int32_t, std::int32_t*);
using SensorDataRead = bool (DeviceServices::*)(std::int32_t, void*);
using SlotRead = bool (DeviceServices::*)(std::int32_t, void*);
using PropertyRead = std::int32_t (SystemService::*)(void*);
using PropertyCountRead = std::int32_t (SystemService::*)(void*, std::int32_t);

// Writes a single zero byte; any further bytes of the buffer are left as they were.
void ClearFirstByte(void* data) { *static_cast<std::uint8_t*>(data) = 0; }
// Only the low 16 bits are kept, and the cast goes through uint32 so negative values wrap: -1
// stores 0xFFFF, and 70000 (0x11170) stores 0x1170, which is 4464. memcpy writes exactly two bytes
// in host byte order and needs no alignment of data.
void StoreLow16(void* data, std::int32_t value) {
    const auto low = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU);
    std::memcpy(data, &low, sizeof low);
}

// --- The device's own operation, by name or key; no error of their own ---

template <VariableRead Op>
TAVO_CALLS_HOST_OBJECTS bool ReadVariable(const ElementHandler&, const ElementRequest& r, void* data) {
    // The request's count is passed straight through. The rule's result is the operation's result,
    // and no refusal is raised here when it fails.
    return (r.device.*Op)(data, r.count);
}

// h.key was filled by DeriveParameters. It is the whole name for WIFI_ and GNSS_ names, the text
// after the prefix for HAP_ names (HAP_MODE gives MODE), and the row's literal text for Uom, Uuid,
// DG and DI1 to DI4.
template <KeyedRead Op>
TAVO_CALLS_HOST_OBJECTS bool ReadKeyed(const ElementHandler& h, const ElementRequest& r, void* data) {
    return (r.device.*Op)(h.key, data, r.count);
}

// Index and count come from the request and go ahead of the buffer, in that order; the handler
// plays no part.
template <IndexedRead Op>
TAVO_CALLS_HOST_OBJECTS bool ReadIndexed(const ElementHandler&, const ElementRequest& r, void* data) {
    return (r.device.*Op)(r.index, r.count, data);
}

// Debug-buffer entries are addressed by the tag's byte offset.
template <VariableRead Op>
TAVO_CALLS_HOST_OBJECTS bool ReadAtByteOffset(const ElementHandler&, const ElementRequest& r, void* data) {
    // The byte offset takes the place of the element count, so the request's count is ignored for
    // DB_ST and DB_EC.
    return (r.device.*Op)(data, r.tag.ByteOffset());
}

// Unlike the other two debug-buffer rules, DB_MS passes both the count and the byte offset.
TAVO_CALLS_HOST_OBJECTS bool ReadDebugMessage(const ElementHandler&, const ElementRequest& r, void* data) {
    return r.device.ReadDB_MS(data, r.count, r.tag.ByteOffset());
}

// DeriveParameters split the letter and number from the name's fifth and sixth characters, so
// NoskL3 gives letter 'L' and number 3. Only the four Nosk rows in kReadRules lead here.
TAVO_CALLS_HOST_OBJECTS bool ReadNoskPoint(const ElementHandler& h, const ElementRequest& r, void* data) {
    return r.device.ReadNoskPoint(h.letter, h.number, data);
}

}  // namespace

// Reads the model configured on the global node. It returns 0 when that model equals
// catalogue::kK7SelectorZeroModel and 1 for any other model.
std::int32_t K7Selector(const ConfigParser& config) {
    return config.GetNodeParams(kGlobalNode).model == catalogue::kK7SelectorZeroModel ? 0 : 1;
}

namespace {

// Succeeds whatever the device did.
TAVO_CALLS_HOST_OBJECTS bool ReadK7(const ElementHandler& h, const ElementRequest& r, void* data) {
    // The device's result is discarded. The key is the text after K7_ (K7_ABC gives ABC), and the
    // request's index and count pass through unchanged.
    r.device.ReadK7Value(K7Selector(r.config), h.key, r.index, data, r.count);
    return true;
}

// --- Sensors ---

template <SensorValueRead Op, const Refusal& Missing, const Refusal& NotReady>
TAVO_CALLS_HOST_OBJECTS bool ReadSensorValue(const ElementHandler&, const ElementRequest& r, void* data) {
    std::int32_t value = 0;
    // The count goes to the operation as its first argument. A failed call refuses with Missing,
    // and the not-ready marker is checked only after a successful call. In both refusal paths data
    // stays unwritten and the result is whatever Refuse returns.
    if (!(r.device.*Op)(r.count, &value)) {
        return r.protocol.Refuse(Missing);
    }
    if (value == kSensorNotReady) {
        return r.protocol.Refuse(NotReady);
    }
    // Only a value that passed both checks reaches the buffer.
    StoreNumber(data, value);
    return true;
}

// The operation writes into data itself, and no not-ready marker is checked. A failed call yields
// the result of refusing with Missing.
template <SensorDataRead Op, const Refusal& Missing>
TAVO_CALLS_HOST_OBJECTS bool ReadSensorData(const ElementHandler&, const ElementRequest& r, void* data) {
    return (r.device.*Op)(r.count, data) || r.protocol.Refuse(Missing);
}

// Has the same shape as ReadVariable but refuses with Missing on failure; VB uses it with the
// temperature-sensor reason.
template <VariableRead Op, const Refusal& Missing>
TAVO_CALLS_HOST_OBJECTS bool ReadVariableSensor(const ElementHandler&, const ElementRequest& r, void* data) {
    return (r.device.*Op)(data, r.count) || r.protocol.Refuse(Missing);
}

// Sensor 4 as a 16-bit number; the value stays 0 when the sensor fails.
TAVO_CALLS_HOST_OBJECTS bool ReadTemperature16(const ElementHandler&, const ElementRequest& r, void* data) {
    std::int32_t value = 0;
    // Sensor number 4 is fixed here whatever the request's count says, whereas TMP passes the
    // count.
    r.device.GetTemperature(4, &value);
    StoreLow16(data, value);
    return true;
}

// Humidity counterpart of ReadTemperature16: it reads sensor 4, ignores the call's result and
// stores the low 16 bits, which is 0 if nothing was written.
TAVO_CALLS_HOST_OBJECTS bool ReadHumidity16(const ElementHandler&, const ElementRequest& r, void* data) {
    std::int32_t value = 0;
    r.device.GetSensorHU(4, &value);
    StoreLow16(data, value);
    return true;
}

// --- Status block ---

TAVO_CALLS_HOST_OBJECTS bool ReadStatusWord(const ElementHandler& h, const ElementRequest&, void* data) {
    // h.number is the status-word index taken from the parameter table: A1 to A5 give words 2 to 6
    // (A3 reads word 4), and A6 gives kStatusExtraWord. The whole block is loaded, then one word
    // is stored.
    StoreNumber(data, LibraryStatusBlock().Load()[static_cast<std::size_t>(h.number)]);
    return true;
}

// Stores 1 when any of words 6, 3 or 2 of one loaded snapshot is non-zero, otherwise 0. All three
// words come from the same Load.
TAVO_CALLS_HOST_OBJECTS bool ReadStatusAny623(const ElementHandler&, const ElementRequest&, void* data) {
    const StatusWords words = LibraryStatusBlock().Load();
    StoreNumber(data, (words[6] != 0 || words[3] != 0 || words[2] != 0) ? 1 : 0);
    return true;
}

// Same idea with words 5 and 3: word 5 = 0 and word 3 = 7 give 1, and both zero give 0.
TAVO_CALLS_HOST_OBJECTS bool ReadStatusAny53(const ElementHandler&, const ElementRequest&, void* data) {
    const StatusWords words = LibraryStatusBlock().Load();
    StoreNumber(data, (words[5] != 0 || words[3] != 0) ? 1 : 0);
    return true;
}

// --- Fixed answers ---

TAVO_CALLS_HOST_OBJECTS bool ReadZeroByte(const ElementHandler&, const ElementRequest&, void* data) {
    ClearFirstByte(data);
    return true;
}

// Serves EF and is also the fallback that ResolveReadRule returns for unmatched names. It reports
// success and writes nothing, so the caller keeps whatever the buffer held.
TAVO_CALLS_HOST_OBJECTS bool ReadUntouched(const ElementHandler&, const ElementRequest&, void*) { return true; }

// Returns failure without calling Refuse, so Lumbo, Ferrox and Wendol names raise no refusal
// reason.
TAVO_CALLS_HOST_OBJECTS bool ReadRefusedSilently(const ElementHandler&, const ElementRequest&, void*) { return false; }

// Byte offsets 1 and 2 clear the first byte and refuse as not available. Any other offset refuses
// as an invalid offset and leaves data untouched. Either way the result is what Refuse returns.
TAVO_CALLS_HOST_OBJECTS bool ReadPotentiometer(const ElementHandler&, const ElementRequest& r, void* data) {
    const std::int32_t offset = r.tag.ByteOffset();
    if (offset == 1 || offset == 2) {
        ClearFirstByte(data);
        return r.protocol.Refuse(kPotentiometerNotAvailable);
    }
    return r.protocol.Refuse(kInvalidOffset);
}

TAVO_CALLS_HOST_OBJECTS bool ReadBatteryStatus(const ElementHandler&, const ElementRequest& r, void* data) {
    // The first byte is zeroed before the refusal on every call, whatever the request asks for.
    ClearFirstByte(data);
    return r.protocol.Refuse(kBatteryStatusNotAvailable);
}

// --- Plug-in modules ---

template <SlotRead Op>
TAVO_CALLS_HOST_OBJECTS bool ReadPluginPoint(const ElementHandler& h, const ElementRequest& r, void* data) {
    // h.number is the slot DeriveParameters parsed from the JQ14# or JQ15# name. On failure the
    // error is set with SetError rather than Refuse, and the operation's false is returned as is.
    const bool done = (r.device.*Op)(h.number, data);
    if (!done) {
        r.protocol.SetError(kPluginNotAvailable.code, kPluginNotAvailable.text);
    }
    return done;
}

// Each reason gets its own instantiation, so a chooser can return a plain function pointer that
// already carries the reason.
template <const Refusal& Reason>
TAVO_CALLS_HOST_OBJECTS bool ReadRefused(const ElementHandler&, const ElementRequest& r, void*) {
    return r.protocol.Refuse(Reason);
}

// Checks run in order. An invalid slot refuses before the letter is looked at, JQ15 names accept
// only O, and JQ14 names accept I, D or O. A name with both a bad slot and a bad letter therefore
// reports the invalid slot.
Rule ChoosePluginRead(std::string_view name) {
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

TAVO_CALLS_HOST_OBJECTS bool ReadLed(const ElementHandler&, const ElementRequest& r, void* data) {
    // GetLed's result is ignored; any output it leaves unwritten stays 0.
    std::int32_t state = 0, colour = 0, fourth = 0, fifth = 0;
    r.device.GetLed(kLed, &state, &colour, &fourth, &fifth);
    // With a count below six, GetLed still runs and the read succeeds, but nothing is copied.
    if (r.count < kLedValues) {
        return true;
    }
    // The colour word is split high to low: 0x00FF8040 becomes 255, 128 and 64 as values 1 to 3.
    const std::int32_t values[kLedValues] = {state, (colour >> 16) & 255, (colour >> 8) & 255, colour & 255, fourth,
                                             fifth};
    std::memcpy(data, values, sizeof values);
    return true;
}

// --- System services ---

template <const ServiceRow& Service>
TAVO_CALLS_HOST_OBJECTS bool ReadServiceState(const ElementHandler&, const ElementRequest& r, void* data) {
    // If no service is found, the rule returns false without raising a refusal of its own.
    SystemService* service = FetchService(Service, r);
    if (service == nullptr) {
        return false;
    }
    // A negative GetState result refuses as unreadable; zero and above count as success.
    return service->GetState(data) >= 0 || r.protocol.Refuse(kServiceStateUnreadable);
}

// Write-only commands and unknown mobile letters: the service is still fetched first.
template <const ServiceRow& Service>
TAVO_CALLS_HOST_OBJECTS bool ReadServiceUnknown(const ElementHandler&, const ElementRequest& r, void*) {
    // The && stops at a missing service and returns false. Only a found service leads to the
    // unknown-memory-type refusal.
    return FetchService(Service, r) != nullptr && r.protocol.Refuse(kUnknownMemoryType);
}

// The property call writes into data. Only the sign of its return value is tested, as in
// ReadServiceState.
template <PropertyRead Op>
TAVO_CALLS_HOST_OBJECTS bool ReadMobileProperty(const ElementHandler&, const ElementRequest& r, void* data) {
    SystemService* service = FetchService(kMobile, r);
    return service != nullptr && ((service->*Op)(data) >= 0 || r.protocol.Refuse(kServicePropertyUnreadable));
}

// Like ReadMobileProperty, but the request's count is also handed to the property call.
template <PropertyCountRead Op>
TAVO_CALLS_HOST_OBJECTS bool ReadMobilePropertyItems(const ElementHandler&, const ElementRequest& r, void* data) {
    SystemService* service = FetchService(kMobile, r);
    return service != nullptr && ((service->*Op)(data, r.count) >= 0 || r.protocol.Refuse(kServicePropertyUnreadable));
}

// The cell property takes the request's index and count after the buffer.
TAVO_CALLS_HOST_OBJECTS bool ReadMobileCells(const ElementHandler&, const ElementRequest& r, void* data) {
    SystemService* service = FetchService(kMobile, r);
    return service != nullptr &&
           (service->ReadMX(data, r.index, r.count) >= 0 || r.protocol.Refuse(kServicePropertyUnreadable));
}

// The second character of a mobile name selects the property.
struct MobileRow {
    char letter;
    Rule rule;
};
// Searched in order. The letters are distinct, so the order does not change the result. S reads
// the service state rather than a property.
constexpr MobileRow kMobileReads[] = {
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

// Takes the second character: MT gives T and MO gives O. A bare M yields '\0', matches no row and
// falls through to the unknown rule.
Rule ChooseMobileRead(std::string_view name) {
    const char letter = name.size() > 1 ? name[1] : '\0';
    for (const MobileRow& row : kMobileReads) {
        if (row.letter == letter) {
            return row.rule;
        }
    }
    return &ReadServiceUnknown<kMobile>;  // D, E, R (commands), K, Q, V, W, anything else
}

// Turns each name N from TAVO_VARIABLE_READS into an exact-match row that calls
// DeviceServices::ReadN through ReadVariable. The trailing comma lets the list expand straight
// into the array.
#define TAVO_READ_VARIABLE_ROW(N) {#N, Match::Exact, &ReadVariable<&DeviceServices::Read##N>},

// First matching row wins; a name that matches none leaves the data untouched.
constexpr RuleRow<Rule> kReadRules[] = {
    // One operation per memory type.
    TAVO_VARIABLE_READS(TAVO_READ_VARIABLE_ROW)
    // Keyed and indexed operations.
    {"WIFI_", Match::Prefix, &ReadKeyed<&DeviceServices::ReadWifi>},
    {"GNSS_", Match::Prefix, &ReadKeyed<&DeviceServices::ReadGnss>},
    {"Uom", Match::Exact, &ReadKeyed<&DeviceServices::ReadConfigValue>},
    {"Uuid", Match::Exact, &ReadKeyed<&DeviceServices::ReadSystemValue>},
    {"DG", Match::Exact, &ReadKeyed<&DeviceServices::ReadSystemValue>},
    {"DI1", Match::Exact, &ReadKeyed<&DeviceServices::ReadSystemValue>},
    {"DI2", Match::Exact, &ReadKeyed<&DeviceServices::ReadSystemValue>},
    {"DI3", Match::Exact, &ReadKeyed<&DeviceServices::ReadSystemValue>},
    {"DI4", Match::Exact, &ReadKeyed<&DeviceServices::ReadSystemValue>},
    {"HAP_TIMEOUT", Match::Exact, &ReadKeyed<&DeviceServices::ReadHap>},
    {"HAP_MODE", Match::Exact, &ReadKeyed<&DeviceServices::ReadHap>},
    {"NFC", Match::Prefix, &ReadIndexed<&DeviceServices::ReadNfc>},
    {"RET_MEM", Match::Exact, &ReadIndexed<&DeviceServices::ReadRetentive>},
    {"ACX", Match::Exact, &ReadIndexed<&DeviceServices::ReadACX>},
    {"ACD", Match::Exact, &ReadIndexed<&DeviceServices::ReadACD>},
    {"DB_ST", Match::Exact, &ReadAtByteOffset<&DeviceServices::ReadDB_ST>},
    {"DB_EC", Match::Exact, &ReadAtByteOffset<&DeviceServices::ReadDB_EC>},
    {"DB_MS", Match::Exact, &ReadDebugMessage},
    {"NoskI0", Match::Exact, &ReadNoskPoint},
    {"NoskI1", Match::Exact, &ReadNoskPoint},
    {"NoskL3", Match::Exact, &ReadNoskPoint},
    {"NoskL4", Match::Exact, &ReadNoskPoint},
    {"K7_", Match::Prefix, &ReadK7},
    // Sensors.
    {"TMP", Match::Exact,
     &ReadSensorValue<&DeviceServices::GetTemperature, kTemperatureSensorNotAvailable, kTemperatureValueNotReady>},
    {"TMC", Match::Exact, &ReadTemperature16},
    {"HUC", Match::Exact, &ReadHumidity16},
    {"HUP", Match::Exact, &ReadSensorData<&DeviceServices::GetSensorHU, kPressureSensorNotAvailable>},
    {"PP", Match::Exact,
     &ReadSensorValue<&DeviceServices::GetPressure, kPressureSensorNotAvailable, kPressureValueNotReady>},
    {"PS", Match::Exact,
     &ReadSensorValue<&DeviceServices::GetProximity, kProximitySensorNotAvailable, kProximityValueNotReady>},
    {"LS", Match::Exact, &ReadSensorValue<&DeviceServices::GetLight, kLightSensorNotAvailable, kLightValueNotReady>},
    {"AM", Match::Exact, &ReadSensorData<&DeviceServices::GetCurrent, kCurrentSensorNotAvailable>},
    {"VV", Match::Exact, &ReadSensorData<&DeviceServices::GetVoltage, kVoltageSensorNotAvailable>},
    {"VB", Match::Exact, &ReadVariableSensor<&DeviceServices::ReadVB, kTemperatureSensorNotAvailable>},
    // Status block.
    {"A1", Match::Exact, &ReadStatusWord},
    {"A2", Match::Exact, &ReadStatusWord},
    {"A3", Match::Exact, &ReadStatusWord},
    {"A4", Match::Exact, &ReadStatusWord},
    {"A5", Match::Exact, &ReadStatusWord},
    {"A6", Match::Exact, &ReadStatusWord},
    {"A8", Match::Exact, &ReadStatusAny623},
    {"A9", Match::Exact, &ReadStatusAny53},
    {"AC", Match::Exact, &ReadZeroByte},
    // Fixed answers.
    {"P", Match::Exact, &ReadPotentiometer},
    {"EE", Match::Exact, &ReadBatteryStatus},
    {"EF", Match::Exact, &ReadUntouched},
    {"GI_", Match::Prefix, &ReadZeroByte},
    {"GO_", Match::Prefix, &ReadZeroByte},
    {"Lumbo", Match::Prefix, &ReadRefusedSilently},
    {"Ferrox", Match::Prefix, &ReadRefusedSilently},
    {"Wendol", Match::Prefix, &ReadRefusedSilently},
    // Plug-in modules, LED, services.
    {"JQ14#", Match::Prefix, nullptr, &ChoosePluginRead},
    {"JQ15#", Match::Prefix, nullptr, &ChoosePluginRead},
    {"LED1", Match::Exact, &ReadLed},
    {"XCS", Match::Exact, &ReadServiceState<kCloud>},
    {"XCE", Match::Exact, &ReadServiceUnknown<kCloud>},
    {"XCD", Match::Exact, &ReadServiceUnknown<kCloud>},
    {"XCR", Match::Exact, &ReadServiceUnknown<kCloud>},
    {"XVS", Match::Exact, &ReadServiceState<kVnc>},
    {"XVE", Match::Exact, &ReadServiceUnknown<kVnc>},
    {"XVD", Match::Exact, &ReadServiceUnknown<kVnc>},
    {"XVR", Match::Exact, &ReadServiceUnknown<kVnc>},
    {"XTS", Match::Exact, &ReadServiceState<kTelnet>},
    {"XTE", Match::Exact, &ReadServiceUnknown<kTelnet>},
    {"XTD", Match::Exact, &ReadServiceUnknown<kTelnet>},
    {"M", Match::Prefix, nullptr, &ChooseMobileRead},
};

#undef TAVO_READ_VARIABLE_ROW

}  // namespace
}  // namespace element

// ReadUntouched is passed as the rule for unmatched names. Row order matters for prefix rows. NFC
// takes every name starting with NFC, and the M row is last, so every other row is tried before
// it. Rows with a null rule hand the choice to their chooser, given the name.
ElementReadRule ResolveReadRule(std::string_view name) {
    return element::FirstMatchingRule(element::kReadRules, name, &element::ReadUntouched);
}

}  // namespace tavo
