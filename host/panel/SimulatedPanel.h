#pragma once
// A panel in memory: every system variable with a plausible value, the
// services that start, stop and restart, sensors, plug-in module slots, the
// LED and the K7 values, behind the DeviceServices interface that the host
// hands to the TAVO protocol. Tests, benchmarks and the panel host program
// use it in place of real hardware.
//
// Features can be made absent (their operations then answer false or null)
// and sensor values temporarily unavailable; every call can be recorded with
// its arguments (CallLog, off by default).
//
// Not thread-safe: one caller at a time, like the protocol objects that use it.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "CallLog.h"
#include "PanelStore.h"
#include "SimulatedService.h"
#include "boundary/DeviceServices.h"
#include "boundary/DeviceVariableOperations.h"

namespace tavo::sim {

// What a sensor answers while its value is not yet valid.
inline constexpr std::int32_t kSensorNotReady = 2147483647;
// The LED that the protocol drives.
inline constexpr std::int32_t kPanelLed = 3;

// The slots of DeviceServices that the library never calls: Unused1 to Unused11.
#define TAVO_SIM_UNUSED(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11)

class SimulatedPanel final : public DeviceServices {
public:
    SimulatedPanel();
    ~SimulatedPanel() = default;
    SimulatedPanel(const SimulatedPanel&) = delete;
    SimulatedPanel& operator=(const SimulatedPanel&) = delete;

    // --- Control by tests and the host program ---

    // Makes a feature absent or present again. A feature is a variable or key
    // ("T1", "WIFI_ID", "Uom", "debug_rw", "K7_PO", "RET_MEM", "NFC"), an
    // operation ("Activate", "GetTemperature", "GetLight", ...), a service
    // ("cloud", "x11vnc", "telnet", "mobile") or a plug-in module by its
    // slot digit ("JQ14#2", "JQ15#1").
    void SetAbsent(std::string_view feature, bool absent = true);
    bool IsAbsent(std::string_view feature) const;
    // Whether SetAbsent has an effect for that name.
    bool IsKnownFeature(std::string_view feature) const;
    // Makes a sensor answer kSensorNotReady ("Temperature/1", "Pressure",
    // "Light", "Proximity"), or restores the value it had.
    void SetSensorNotReady(std::string_view sensor, bool notReady = true);
    static bool IsSensor(std::string_view sensor);
    // The features made absent, and the sensors not ready with the values they hold back.
    const std::set<std::string, std::less<>>& AbsentFeatures() const { return absent_; }
    const std::map<std::string, std::int64_t, std::less<>>& SensorsNotReady() const { return heldSensorValues_; }

    PanelStore& Store() { return store_; }
    CallLog& Log() { return log_; }
    // The service of that name; it exists even while absent.
    SimulatedService& Service(std::string_view name);
    // One of the services the panel has ("cloud", "x11vnc", "telnet", "mobile").
    static bool IsPanelService(std::string_view name);
    static std::span<const std::string_view> PanelServiceNames();
    bool IsActive() const { return active_; }

    // --- DeviceServices ---
#define TAVO_SIM_DECLARE_READ(N) bool Read##N(void* data, std::int32_t count) override;
#define TAVO_SIM_DECLARE_WRITE(N) bool Write##N(const void* data, std::int32_t count) override;
#define TAVO_SIM_DECLARE_UNUSED(N) void Unused##N() override;
    TAVO_DEVICE_VARIABLE_READS(TAVO_SIM_DECLARE_READ)
    TAVO_DEVICE_VARIABLE_WRITES(TAVO_SIM_DECLARE_WRITE)
    TAVO_SIM_UNUSED(TAVO_SIM_DECLARE_UNUSED)
#undef TAVO_SIM_DECLARE_READ
#undef TAVO_SIM_DECLARE_WRITE
#undef TAVO_SIM_DECLARE_UNUSED

    bool GetTemperature(std::int32_t sensor, std::int32_t* value) override;
    bool ReadJQ14I(std::int32_t slot, void* data) override;
    bool ReadJQ14D(std::int32_t slot, void* data) override;
    bool ReadJQ14O(std::int32_t slot, void* data) override;
    bool WriteJQ14O(std::int32_t slot, const void* data) override;
    bool ReadJQ15O(std::int32_t slot, void* data) override;
    bool WriteJQ15O(std::int32_t slot, const void* data) override;
    bool ReadRetentive(std::int32_t index, std::int32_t count, void* data) override;
    bool WriteRetentive(std::int32_t index, std::int32_t count, const void* data) override;
    bool Activate() override;
    bool Deactivate() override;
    bool ReadDB_ST(void* data, std::int32_t byteOffset) override;
    bool ReadDB_MS(void* data, std::int32_t count, std::int32_t byteOffset) override;
    bool ReadDB_EC(void* data, std::int32_t byteOffset) override;
    bool ReadNfc(std::int32_t index, std::int32_t count, void* data) override;
    bool WriteNfc(std::int32_t index, std::int32_t count, const void* data) override;
    bool ReadACX(std::int32_t index, std::int32_t count, void* data) override;
    bool ReadACD(std::int32_t index, std::int32_t count, void* data) override;
    bool GetCurrent(std::int32_t count, void* data) override;
    bool GetVoltage(std::int32_t count, void* data) override;
    bool GetPressure(std::int32_t count, std::int32_t* value) override;
    bool GetSensorHU(std::int32_t sensor, void* data) override;
    bool GetLight(std::int32_t count, std::int32_t* value) override;
    bool GetProximity(std::int32_t count, std::int32_t* value) override;
    SystemService* GetService(const char* name) override;
    bool ReadNoskPoint(char letter, std::int32_t number, void* data) override;
    bool WriteNoskPoint(char letter, std::int32_t number, const void* data) override;
    bool ReadWifi(const char* name, void* data, std::int32_t count) override;
    bool WriteWifi(const char* name, const void* data, std::int32_t count) override;
    bool ReadConfigValue(const char* key, void* data, std::int32_t count) override;
    bool WriteConfigValue(const char* key, const void* data, std::int32_t count) override;
    bool ReadSystemValue(const char* key, void* data, std::int32_t count) override;
    bool WriteSystemValue(const char* key, const void* data, std::int32_t count) override;
    bool SetCanSleepMode(const char* interfaceName, std::int32_t id, std::int32_t idMask, std::int32_t extended,
                         bool enable) override;
    bool GetLed(std::int32_t led, std::int32_t* state, std::int32_t* colour, std::int32_t* fourth,
                std::int32_t* fifth) override;
    bool SetLed(std::int32_t led, std::int32_t state, std::int32_t colour, std::int32_t fourth,
                std::int32_t fifth) override;
    bool ReadK7Value(std::int32_t selector, const char* suffix, std::int32_t index, void* data,
                     std::int32_t count) override;
    bool WriteK7Value(std::int32_t selector, const char* suffix, std::int32_t index, const void* data,
                      std::int32_t count) override;
    bool ReadGnss(const char* name, void* data, std::int32_t count) override;
    bool WriteGnss(const char* name, const void* data, std::int32_t count) override;
    bool ReadHap(const char* suffix, void* data, std::int32_t count) override;
    bool WriteHap(const char* suffix, const void* data, std::int32_t count) override;

    // The last SetCanSleepMode settings.
    struct CanSleepMode {
        std::string interfaceName;
        std::int32_t id = 0;
        std::int32_t idMask = 0;
        std::int32_t extended = 0;
        bool enable = false;
    };
    const CanSleepMode& LastCanSleepMode() const { return canSleepMode_; }

private:
    // Reads or writes `count` items of the stored block `key` from item
    // `index`; false while `feature` is absent. Writes log themselves, so
    // that the log holds the bytes handed over.
    bool ReadBlock(std::string_view feature, std::string_view key, std::int32_t index, std::int32_t count, void* data);
    bool WriteBlock(std::string_view operation, std::string_view text, std::initializer_list<std::int64_t> numbers,
                    std::string_view feature, std::string_view key, std::int32_t index, std::int32_t count,
                    const void* data);
    bool ReadModulePoint(std::string_view operation, const char* module, char point, std::int32_t slot, void* data);
    bool WriteModulePoint(std::string_view operation, const char* module, std::int32_t slot, const void* data);
    bool ReadSensor(std::string_view operation, std::string_view key, std::int32_t argument, void* value);

    PanelStore store_;
    CallLog log_;
    std::set<std::string, std::less<>> absent_;
    std::map<std::string, std::int64_t, std::less<>> heldSensorValues_;
    std::map<std::string, std::unique_ptr<SimulatedService>, std::less<>> services_;
    CanSleepMode canSleepMode_;
    bool active_ = false;
};

}  // namespace tavo::sim
