/*
 * Implements DeviceServices on an in-memory PanelStore. Most operations first record the call and
 * its arguments in the CallLog, then check the absent set, then read or write a named block of the
 * store through ReadBlock or WriteBlock. Block names are built on the stack by Key, for example
 * "Temperature/1", "JQ14#2I" or "LED3". The constructor creates one SimulatedService per panel
 * service name, and every service writes to the panel's log. A sensor marked not ready has its
 * stored number swapped for kSensorNotReady, and the original value is kept in heldSensorValues_
 * until the sensor is restored.
 */
#include "SimulatedPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tavo::sim {

namespace {

// The constructor creates one service per entry, and IsPanelService and PanelServiceNames answer
// from this same array.
constexpr std::string_view kServiceNames[] = {"cloud", "x11vnc", "telnet", "mobile"};
// Slots 0 to 3 appear in keys as the digits '1' to '4'.
constexpr std::int32_t kModuleSlots = 4;
// Features that are operations rather than stored variables.
constexpr std::string_view kOperationFeatures[] = {
    "Activate",     "Deactivate", "GetTemperature", "GetSensorHU",     "GetPressure", "GetLight",
    "GetProximity", "GetCurrent", "GetVoltage",     "SetCanSleepMode", "LED",
};
// IsKnownFeature checks the text before '#' against these modules.
constexpr std::string_view kModules[] = {"JQ14", "JQ15"};
// Only IsSensor consults this list; SetSensorNotReady accepts any store name.
constexpr std::string_view kSensors[] = {"Temperature/1", "Temperature/4", "Humidity/1", "Humidity/4", "Pressure",
                                         "Light",         "Proximity",     "Current",    "Voltage"};

// Linear search with exact string comparison, so "temperature/1" does not match "Temperature/1".
template <std::size_t N>
bool Contains(const std::string_view (&names)[N], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}
// Stride of one debug message: ReadDB_MS turns an entry number into an item index with it and
// refuses counts above it.
constexpr std::int32_t kDebugMessageBytes = 32;

// A key made of parts, without touching the heap.
class Key {
public:
    // Appends the parts in order, each through the Append overload for its type: text, one char,
    // or a 32-bit number in decimal. For example, Key("Temperature/", 4) gives "Temperature/4",
    // and Key("JQ14", '#', '2', 'I') gives "JQ14#2I".
    template <class... Parts>
    explicit Key(const Parts&... parts) {
        (Append(parts), ...);
    }
    // The view points into this object's buffer, so it is valid only while the Key lives. A
    // temporary Key passed as an argument lasts until the call returns.
    operator std::string_view() const { return {text_, length_}; }

private:
    void Append(std::string_view part) {
        // Text beyond 64 bytes is cut off without any error; once the buffer is full, room is 0
        // and later parts add nothing.
        const std::size_t room = sizeof text_ - length_;
        const std::size_t size = part.size() < room ? part.size() : room;
        std::memcpy(text_ + length_, part.data(), size);
        length_ += size;
    }
    void Append(char letter) { Append(std::string_view(&letter, 1)); }
    void Append(std::int32_t number) {
        char digits[16];
        // A 32-bit number needs at most 11 characters, for example "-2147483648", so the 16-byte
        // buffer always holds it and its terminator.
        const int size = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(number));
        Append(std::string_view(digits, static_cast<std::size_t>(size)));
    }

    // No terminator is needed, because the text is only ever read through length_.
    char text_[64] = {};
    std::size_t length_ = 0;
};

}  // namespace

// Each service gets a reference to log_, so service calls appear in the same log as panel calls.
SimulatedPanel::SimulatedPanel() {
    DefinePanelVariables(store_);
    for (std::string_view name : kServiceNames) {
        services_.emplace(name, std::make_unique<SimulatedService>(std::string(name), log_));
    }
}

// Adding a name twice has no extra effect, and removing a name that is not absent does nothing.
// Names are not checked against IsKnownFeature.
void SimulatedPanel::SetAbsent(std::string_view feature, bool absent) {
    if (absent) {
        absent_.emplace(feature);
    } else if (auto found = absent_.find(feature); found != absent_.end()) {
        absent_.erase(found);
    }
}

// The transparent comparator lets the lookup use the string_view without building a std::string.
bool SimulatedPanel::IsAbsent(std::string_view feature) const { return absent_.find(feature) != absent_.end(); }

// A feature is known if it is a stored variable, an operation, a panel service, or a module slot.
bool SimulatedPanel::IsKnownFeature(std::string_view feature) const {
    if (store_.Find(feature) != nullptr || Contains(kOperationFeatures, feature) || IsPanelService(feature)) {
        return true;
    }
    // A plug-in module by its slot digit: JQ14#1 .. JQ15#4.
    const std::size_t hash = feature.find('#');
    // Takes the prefix before the first '#', then requires exactly one slot digit after it. For
    // "JQ14#2", hash is 4, the size is 6 == 4 + 2, and '2' is within '1'..'4', so it is accepted.
    // "JQ14#5" and "JQ14#2I" are rejected.
    return hash != std::string_view::npos && Contains(kModules, feature.substr(0, hash)) &&
           feature.size() == hash + 2 && feature[hash + 1] >= '1' && feature[hash + 1] < '1' + kModuleSlots;
}

bool SimulatedPanel::IsSensor(std::string_view sensor) { return Contains(kSensors, sensor); }

bool SimulatedPanel::IsPanelService(std::string_view name) { return Contains(kServiceNames, name); }

std::span<const std::string_view> SimulatedPanel::PanelServiceNames() { return kServiceNames; }

// Only the first not-ready call saves the stored value, so a repeated call cannot save
// kSensorNotReady over it. Restoring writes the saved value back and forgets it. Restoring a
// sensor that is not held does nothing.
void SimulatedPanel::SetSensorNotReady(std::string_view sensor, bool notReady) {
    auto held = heldSensorValues_.find(sensor);
    if (notReady && held == heldSensorValues_.end()) {
        heldSensorValues_.emplace(sensor, store_.Number(sensor));
        store_.SetNumber(sensor, kSensorNotReady);
    } else if (!notReady && held != heldSensorValues_.end()) {
        store_.SetNumber(sensor, held->second);
        heldSensorValues_.erase(held);
    }
}

// Unknown names get a new service on demand, so the returned reference is always valid. From then
// on, GetService also finds it.
SimulatedService& SimulatedPanel::Service(std::string_view name) {
    auto found = services_.find(name);
    if (found == services_.end()) {
        found = services_.emplace(std::string(name), std::make_unique<SimulatedService>(std::string(name), log_)).first;
    }
    return *found->second;
}

// The absence check uses feature and the lookup uses key. The two differ for module points
// (feature "JQ14#2", key "JQ14#2I") and for the LED (feature "LED", key "LED3"). A missing key
// answers false, and range checks are left to PanelBlock::Read.
bool SimulatedPanel::ReadBlock(std::string_view feature, std::string_view key, std::int32_t index, std::int32_t count,
                               void* data) {
    if (IsAbsent(feature)) {
        return false;
    }
    const PanelBlock* block = store_.Find(key);
    return block != nullptr && block->Read(index, count, data);
}

// Logs before checking absence, so refused writes still appear in the log. The logged byte count
// comes from the block's ByteCount, and is 0 when the key is unknown or count is not positive.
bool SimulatedPanel::WriteBlock(std::string_view operation, std::string_view text,
                                std::initializer_list<std::int64_t> numbers, std::string_view feature,
                                std::string_view key, std::int32_t index, std::int32_t count, const void* data) {
    PanelBlock* block = store_.Find(key);
    log_.Add(operation, text, numbers, data, block != nullptr && count > 0 ? block->ByteCount(count) : 0);
    if (IsAbsent(feature) || block == nullptr) {
        return false;
    }
    return block->Write(index, count, data);
}

// --- One operation per variable ---

#define TAVO_SIM_DEFINE_READ(N)                                    \
    bool SimulatedPanel::Read##N(void* data, std::int32_t count) { \
        log_.Add("Read" #N, "", {count});                          \
        return ReadBlock(#N, #N, 0, count, data);                  \
    }
// Unlike the reads, writes do not log here; WriteBlock logs them together with their data bytes.
#define TAVO_SIM_DEFINE_WRITE(N)                                            \
    bool SimulatedPanel::Write##N(const void* data, std::int32_t count) {   \
        return WriteBlock("Write" #N, "", {count}, #N, #N, 0, count, data); \
    }
// Unused slots only record that they were called.
#define TAVO_SIM_DEFINE_UNUSED(N) \
    void SimulatedPanel::Unused##N() { log_.Add("Unused" #N, "", {}); }
// Defines one Read and one Write for each variable listed in the DeviceVariableOperations macros.
// The variable name is used as the operation suffix, the feature and the store key, and the
// transfer always starts at item 0.
TAVO_DEVICE_VARIABLE_READS(TAVO_SIM_DEFINE_READ)
TAVO_DEVICE_VARIABLE_WRITES(TAVO_SIM_DEFINE_WRITE)
TAVO_SIM_UNUSED(TAVO_SIM_DEFINE_UNUSED)
#undef TAVO_SIM_DEFINE_READ
#undef TAVO_SIM_DEFINE_WRITE
#undef TAVO_SIM_DEFINE_UNUSED

// --- Start and stop ---

bool SimulatedPanel::Activate() {
    // The call is logged even when the operation is absent, and active_ keeps its value in that
    // case.
    log_.Add("Activate", "", {});
    if (IsAbsent("Activate")) {
        return false;
    }
    active_ = true;
    return true;
}

bool SimulatedPanel::Deactivate() {
    log_.Add("Deactivate", "", {});
    if (IsAbsent("Deactivate")) {
        return false;
    }
    active_ = false;
    return true;
}

// --- Sensors: one 32-bit number each ---

bool SimulatedPanel::ReadSensor(std::string_view operation, std::string_view key, std::int32_t argument, void* value) {
    // Absence is checked twice: first by the operation name, then by the key inside ReadBlock.
    // Exactly one item is read from index 0, so the argument only reaches the log.
    log_.Add(operation, "", {argument});
    if (IsAbsent(operation)) {
        return false;
    }
    return ReadBlock(key, key, 0, 1, value);
}

bool SimulatedPanel::GetTemperature(std::int32_t sensor, std::int32_t* value) {
    // The sensor number becomes part of the key: sensor 4 reads "Temperature/4", and a number
    // without a stored block answers false.
    return ReadSensor("GetTemperature", Key("Temperature/", sensor), sensor, value);
}
bool SimulatedPanel::GetSensorHU(std::int32_t sensor, void* data) {
    return ReadSensor("GetSensorHU", Key("Humidity/", sensor), sensor, data);
}
bool SimulatedPanel::GetPressure(std::int32_t count, std::int32_t* value) {
    // Here count is only logged; ReadSensor still reads one item.
    return ReadSensor("GetPressure", "Pressure", count, value);
}
bool SimulatedPanel::GetLight(std::int32_t count, std::int32_t* value) {
    return ReadSensor("GetLight", "Light", count, value);
}
bool SimulatedPanel::GetProximity(std::int32_t count, std::int32_t* value) {
    return ReadSensor("GetProximity", "Proximity", count, value);
}
bool SimulatedPanel::GetCurrent(std::int32_t count, void* data) {
    return ReadSensor("GetCurrent", "Current", count, data);
}
bool SimulatedPanel::GetVoltage(std::int32_t count, void* data) {
    return ReadSensor("GetVoltage", "Voltage", count, data);
}

// --- Plug-in modules: one byte of points per slot 0..3 ---

bool SimulatedPanel::ReadModulePoint(std::string_view operation, const char* module, char point, std::int32_t slot,
                                     void* data) {
    // The slot is logged before it is range-checked, so rejected slots still appear in the log.
    log_.Add(operation, "", {slot});
    if (slot < 0 || slot >= kModuleSlots) {
        return false;
    }
    // For example, slot 1 gives digit '2', feature "JQ14#2" and, for point 'I', key "JQ14#2I".
    const char digit = static_cast<char>('1' + slot);
    return ReadBlock(Key(module, '#', digit), Key(module, '#', digit, point), 0, 1, data);
}

bool SimulatedPanel::WriteModulePoint(std::string_view operation, const char* module, std::int32_t slot,
                                      const void* data) {
    // An out-of-range slot still logs one byte of the handed data, then the call fails without
    // touching the store.
    if (slot < 0 || slot >= kModuleSlots) {
        log_.Add(operation, "", {slot}, data, 1);
        return false;
    }
    const char digit = static_cast<char>('1' + slot);
    // Writes always go to the 'O' point of the slot.
    return WriteBlock(operation, "", {slot}, Key(module, '#', digit), Key(module, '#', digit, 'O'), 0, 1, data);
}

bool SimulatedPanel::ReadJQ14I(std::int32_t slot, void* data) {
    return ReadModulePoint("ReadJQ14I", "JQ14", 'I', slot, data);
}
bool SimulatedPanel::ReadJQ14D(std::int32_t slot, void* data) {
    return ReadModulePoint("ReadJQ14D", "JQ14", 'D', slot, data);
}
bool SimulatedPanel::ReadJQ14O(std::int32_t slot, void* data) {
    return ReadModulePoint("ReadJQ14O", "JQ14", 'O', slot, data);
}
bool SimulatedPanel::ReadJQ15O(std::int32_t slot, void* data) {
    return ReadModulePoint("ReadJQ15O", "JQ15", 'O', slot, data);
}
bool SimulatedPanel::WriteJQ14O(std::int32_t slot, const void* data) {
    return WriteModulePoint("WriteJQ14O", "JQ14", slot, data);
}
bool SimulatedPanel::WriteJQ15O(std::int32_t slot, const void* data) {
    return WriteModulePoint("WriteJQ15O", "JQ15", slot, data);
}

// --- Memories addressed by index ---

bool SimulatedPanel::ReadRetentive(std::int32_t index, std::int32_t count, void* data) {
    // index is the first item and count the number of items, both passed straight to the block.
    log_.Add("ReadRetentive", "", {index, count});
    return ReadBlock("RET_MEM", "RET_MEM", index, count, data);
}
bool SimulatedPanel::WriteRetentive(std::int32_t index, std::int32_t count, const void* data) {
    return WriteBlock("WriteRetentive", "", {index, count}, "RET_MEM", "RET_MEM", index, count, data);
}
bool SimulatedPanel::ReadNfc(std::int32_t index, std::int32_t count, void* data) {
    log_.Add("ReadNfc", "", {index, count});
    return ReadBlock("NFC", "NFC", index, count, data);
}
bool SimulatedPanel::WriteNfc(std::int32_t index, std::int32_t count, const void* data) {
    return WriteBlock("WriteNfc", "", {index, count}, "NFC", "NFC", index, count, data);
}
// ACX and ACD can only be read here.
bool SimulatedPanel::ReadACX(std::int32_t index, std::int32_t count, void* data) {
    log_.Add("ReadACX", "", {index, count});
    return ReadBlock("ACX", "ACX", index, count, data);
}
bool SimulatedPanel::ReadACD(std::int32_t index, std::int32_t count, void* data) {
    log_.Add("ReadACD", "", {index, count});
    return ReadBlock("ACD", "ACD", index, count, data);
}

// --- Debug buffer: status and error codes per entry, 32-byte messages ---

bool SimulatedPanel::ReadDB_ST(void* data, std::int32_t byteOffset) {
    // byteOffset serves as the item index, and exactly one item is read.
    log_.Add("ReadDB_ST", "", {byteOffset});
    return ReadBlock("DB_ST", "DB_ST", byteOffset, 1, data);
}
bool SimulatedPanel::ReadDB_EC(void* data, std::int32_t byteOffset) {
    log_.Add("ReadDB_EC", "", {byteOffset});
    return ReadBlock("DB_EC", "DB_EC", byteOffset, 1, data);
}
bool SimulatedPanel::ReadDB_MS(void* data, std::int32_t count, std::int32_t byteOffset) {
    log_.Add("ReadDB_MS", "", {count, byteOffset});
    // byteOffset counts whole messages: entry 2 starts at item 2 * 32 = 64. Negative entries and
    // counts above 32 are refused before the store is consulted.
    if (byteOffset < 0 || count > kDebugMessageBytes) {
        return false;
    }
    return ReadBlock("DB_MS", "DB_MS", byteOffset * kDebugMessageBytes, count, data);
}

// --- Services ---

SystemService* SimulatedPanel::GetService(const char* name) {
    // Returns null when the name is absent or no service of that name exists; unlike Service, it
    // never creates one.
    log_.Add("GetService", name, {});
    if (IsAbsent(name)) {
        return nullptr;
    }
    auto found = services_.find(std::string_view(name));
    return found == services_.end() ? nullptr : found->second.get();
}

// --- Keyed values ---

bool SimulatedPanel::ReadNoskPoint(char letter, std::int32_t number, void* data) {
    // The letter is logged as one-character text. The key joins "Nosk", the letter and the number,
    // so 'A' and 12 give "NoskA12".
    log_.Add("ReadNoskPoint", std::string_view(&letter, 1), {number});
    const Key key("Nosk", letter, number);
    return ReadBlock(key, key, 0, 1, data);
}
bool SimulatedPanel::WriteNoskPoint(char letter, std::int32_t number, const void* data) {
    const Key key("Nosk", letter, number);
    return WriteBlock("WriteNoskPoint", std::string_view(&letter, 1), {number}, key, key, 0, 1, data);
}

// The caller's name serves unchanged as the feature and the key for these keyed reads and writes.
bool SimulatedPanel::ReadWifi(const char* name, void* data, std::int32_t count) {
    log_.Add("ReadWifi", name, {count});
    return ReadBlock(name, name, 0, count, data);
}
bool SimulatedPanel::WriteWifi(const char* name, const void* data, std::int32_t count) {
    return WriteBlock("WriteWifi", name, {count}, name, name, 0, count, data);
}
bool SimulatedPanel::ReadGnss(const char* name, void* data, std::int32_t count) {
    log_.Add("ReadGnss", name, {count});
    return ReadBlock(name, name, 0, count, data);
}
bool SimulatedPanel::WriteGnss(const char* name, const void* data, std::int32_t count) {
    return WriteBlock("WriteGnss", name, {count}, name, name, 0, count, data);
}
bool SimulatedPanel::ReadConfigValue(const char* key, void* data, std::int32_t count) {
    log_.Add("ReadConfigValue", key, {count});
    return ReadBlock(key, key, 0, count, data);
}
bool SimulatedPanel::WriteConfigValue(const char* key, const void* data, std::int32_t count) {
    return WriteBlock("WriteConfigValue", key, {count}, key, key, 0, count, data);
}
bool SimulatedPanel::ReadSystemValue(const char* key, void* data, std::int32_t count) {
    log_.Add("ReadSystemValue", key, {count});
    return ReadBlock(key, key, 0, count, data);
}
bool SimulatedPanel::WriteSystemValue(const char* key, const void* data, std::int32_t count) {
    return WriteBlock("WriteSystemValue", key, {count}, key, key, 0, count, data);
}
bool SimulatedPanel::ReadHap(const char* suffix, void* data, std::int32_t count) {
    log_.Add("ReadHap", suffix, {count});
    // The suffix is prefixed with "HAP_", so both the absence check and the lookup use the
    // prefixed name.
    const Key key("HAP_", std::string_view(suffix));
    return ReadBlock(key, key, 0, count, data);
}
bool SimulatedPanel::WriteHap(const char* suffix, const void* data, std::int32_t count) {
    const Key key("HAP_", std::string_view(suffix));
    return WriteBlock("WriteHap", suffix, {count}, key, key, 0, count, data);
}
bool SimulatedPanel::ReadK7Value(std::int32_t selector, const char* suffix, std::int32_t index, void* data,
                                 std::int32_t count) {
    // selector is only logged; the key "K7_" plus suffix and the item index alone decide what is
    // read.
    log_.Add("ReadK7Value", suffix, {selector, index, count});
    const Key key("K7_", std::string_view(suffix));
    return ReadBlock(key, key, index, count, data);
}
bool SimulatedPanel::WriteK7Value(std::int32_t selector, const char* suffix, std::int32_t index, const void* data,
                                  std::int32_t count) {
    const Key key("K7_", std::string_view(suffix));
    return WriteBlock("WriteK7Value", suffix, {selector, index, count}, key, key, index, count, data);
}

// --- CAN sleep mode and the LED ---

bool SimulatedPanel::SetCanSleepMode(const char* interfaceName, std::int32_t id, std::int32_t idMask,
                                     std::int32_t extended, bool enable) {
    // enable is logged as 1 or 0. The settings are stored only when the operation is present, and
    // interfaceName is copied into a std::string.
    log_.Add("SetCanSleepMode", interfaceName, {id, idMask, extended, enable ? 1 : 0});
    if (IsAbsent("SetCanSleepMode")) {
        return false;
    }
    canSleepMode_ = {interfaceName, id, idMask, extended, enable};
    return true;
}

// Only kPanelLed is accepted. The four items of "LED3" are read into a local buffer first, so the
// output pointers are written only on success.
bool SimulatedPanel::GetLed(std::int32_t led, std::int32_t* state, std::int32_t* colour, std::int32_t* fourth,
                            std::int32_t* fifth) {
    log_.Add("GetLed", "", {led});
    std::int32_t values[4] = {};
    if (led != kPanelLed || !ReadBlock("LED", Key("LED", led), 0, 4, values)) {
        return false;
    }
    *state = values[0];
    *colour = values[1];
    *fourth = values[2];
    *fifth = values[3];
    return true;
}

bool SimulatedPanel::SetLed(std::int32_t led, std::int32_t state, std::int32_t colour, std::int32_t fourth,
                            std::int32_t fifth) {
    // Any other LED is logged without data and refused; the panel LED is logged with its four
    // values inside WriteBlock.
    const std::int32_t values[4] = {state, colour, fourth, fifth};
    if (led != kPanelLed) {
        log_.Add("SetLed", "", {led, state, colour, fourth, fifth});
        return false;
    }
    return WriteBlock("SetLed", "", {led, state, colour, fourth, fifth}, "LED", Key("LED", led), 0, 4, values);
}

}  // namespace tavo::sim
