/*
 * Keeps a simulated service's state and its start, stop and restart counters behind the
 * SystemService interface, along with a PanelStore of properties reached through Properties.
 * Command takes the state to enter and a counter by reference, so it can update one of the three
 * counters in place. ReadProperty takes a property name, an index, a count and a buffer.
 * SetCommandsFail and SetUnreadable switch the service into answering kServiceFailure, so failures
 * can be staged without touching the stored state.
 */
#pragma once
// One system service of the simulated panel (cloud, remote desktop, telnet
// or mobile network): a state that starts, stops and restarts, counters of
// the commands, and for the mobile service its properties.

#include <cstdint>
#include <string>

#include "CallLog.h"
#include "PanelStore.h"
#include "boundary/DeviceServices.h"

namespace tavo::sim {

// The state every service starts in, as state_ is initialised to it.
inline constexpr std::int32_t kServiceStopped = 0;
inline constexpr std::int32_t kServiceRunning = 1;
// Negative, so it can never be mistaken for either of the two states above.
inline constexpr std::int32_t kServiceFailure = -1;

class SimulatedService final : public SystemService {
public:
    SimulatedService(std::string name, CallLog& log);
    ~SimulatedService() = default;
    SimulatedService(const SimulatedService&) = delete;
    SimulatedService& operator=(const SimulatedService&) = delete;

    void Unused1() override;
    std::int32_t StartService() override;
    std::int32_t StopService() override;
    std::int32_t RestartService() override;
    std::int32_t GetState(void* state) override;
    std::int32_t ReadMT(void* data) override;
    std::int32_t ReadMO(void* data, std::int32_t count) override;
    std::int32_t ReadMX(void* data, std::int32_t index, std::int32_t count) override;
    std::int32_t ReadMP(void* data) override;
    std::int32_t ReadMN(void* data) override;
    std::int32_t ReadMM(void* data) override;
    std::int32_t ReadML(void* data) override;
    std::int32_t ReadMA(void* data, std::int32_t count) override;
    std::int32_t ReadMZ(void* data) override;
    std::int32_t ReadMH(void* data, std::int32_t count) override;
    std::int32_t ReadMC(void* data) override;
    std::int32_t ReadMF(void* data, std::int32_t count) override;
    std::int32_t ReadMG(void* data, std::int32_t count) override;
    std::int32_t ReadMB(void* data) override;
    std::int32_t ReadMU(void* data) override;
    std::int32_t ReadMI(void* data, std::int32_t count) override;
    std::int32_t ReadMY(void* data) override;
    std::int32_t ReadMJ(void* data) override;
    std::int32_t SetProperty(const char* name, const void* data, std::int32_t count) override;

    const std::string& Name() const { return name_; }
    std::int32_t State() const { return state_; }
    // Assigns the state directly: no counter changes and the CommandsFail switch is not consulted.
    void SetState(std::int32_t state) { state_ = state; }
    std::int32_t Starts() const { return starts_; }
    std::int32_t Stops() const { return stops_; }
    std::int32_t Restarts() const { return restarts_; }
    // Commands answer kServiceFailure while set.
    void SetCommandsFail(bool fail) { commandsFail_ = fail; }
    bool CommandsFail() const { return commandsFail_; }
    // GetState and the property reads answer kServiceFailure while set.
    void SetUnreadable(bool unreadable) { unreadable_ = unreadable; }
    bool Unreadable() const { return unreadable_; }
    PanelStore& Properties() { return properties_; }

private:
    // The counter is passed by reference, so one helper can update starts_, stops_ or restarts_.
    std::int32_t Command(const char* operation, std::int32_t newState, std::int32_t& counter);
    std::int32_t ReadProperty(const char* name, std::int32_t index, std::int32_t count, void* data);

    std::string name_;
    // Held by reference, so the CallLog must outlive the service.
    CallLog& log_;
    std::int32_t state_ = kServiceStopped;
    std::int32_t starts_ = 0;
    std::int32_t stops_ = 0;
    std::int32_t restarts_ = 0;
    bool commandsFail_ = false;
    bool unreadable_ = false;
    // Returned by Properties as a non-const reference, so callers can fill or change the
    // properties the service holds.
    PanelStore properties_;
};

}  // namespace tavo::sim
