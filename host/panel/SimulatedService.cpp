/*
 * Models one panel service: commands change a run state and count how often each kind succeeded,
 * the state can be read back, and a set of mobile properties is kept in a PanelStore. Every
 * service gets the same property set, built from the table in the constructor. Each call is logged
 * in the shared CallLog, with the service name as text, before anything else happens. The flags
 * commandsFail_ and unreadable_ make commands or reads answer kServiceFailure, and 0 means
 * success.
 */
#include "SimulatedService.h"

#include <cstring>
#include <vector>

namespace tavo::sim {

namespace {

// One initial property: its bits per item, its item count, and either a number or, when text is
// set, a text value that takes precedence.
struct Property {
    const char* name;
    std::int32_t itemBits;
    std::int32_t items;
    std::int64_t number;
    const char* text;
};

// The mobile network's properties: operator, signal, modem and SIM data.
constexpr Property kMobileProperties[] = {
    {"MT", 32, 1, 4, nullptr},   {"MO", 8, 80, 0, "Netz Mobil"},
    {"MX", 32, 8, 0, nullptr},   {"MP", 8, 1, 1, nullptr},
    {"MN", 32, 1, -71, nullptr}, {"MM", 32, 1, 26201, nullptr},
    {"ML", 8, 1, 0, nullptr},    {"MA", 8, 100, 0, "internet"},
    {"MZ", 1, 8, 0, nullptr},    {"MH", 8, 8, 0, "1234"},
    {"MC", 32, 1, 0, nullptr},   {"MF", 8, 100, 0, "user"},
    {"MG", 8, 100, 0, "secret"}, {"MB", 32, 1, 0, nullptr},
    {"MU", 32, 1, 0, nullptr},   {"MI", 8, 16, 0, "262011234567890"},
    {"MY", 32, 1, 0, nullptr},   {"MJ", 32, 1, 0, nullptr},
};

}  // namespace

SimulatedService::SimulatedService(std::string name, CallLog& log) : name_(std::move(name)), log_(log) {
    for (const Property& property : kMobileProperties) {
        // The byte size is items * itemBits rounded up to whole bytes: MZ gives 8 * 1 -> 1 byte,
        // MX 8 * 32 -> 32 bytes, MO 80 bytes. Unused bytes stay 0.
        std::vector<std::uint8_t> bytes((static_cast<std::size_t>(property.items) * property.itemBits + 7) / 8, 0);
        if (property.text != nullptr) {
            // Text is copied without its terminator, cut to the block size, for example
            // "262011234567890" fills 15 of MI's 16 bytes.
            std::memcpy(bytes.data(), property.text, std::min(std::strlen(property.text), bytes.size()));
        } else {
            // Copies the leading bytes of the 64-bit number's in-memory form, for example 4 bytes
            // for MN's -71.
            std::memcpy(bytes.data(), &property.number, std::min(bytes.size(), sizeof property.number));
        }
        properties_.Define(property.name, property.itemBits, std::move(bytes),
                           property.text != nullptr ? BlockKind::Text : BlockKind::Integer);
    }
}

void SimulatedService::Unused1() { log_.Add("Unused1", name_, {}); }

// When commands fail, neither the counter nor the state changes. Otherwise the given counter is
// incremented and the new state is taken.
std::int32_t SimulatedService::Command(const char* operation, std::int32_t newState, std::int32_t& counter) {
    log_.Add(operation, name_, {});
    if (commandsFail_) {
        return kServiceFailure;
    }
    ++counter;
    state_ = newState;
    return 0;
}

std::int32_t SimulatedService::StartService() { return Command("StartService", kServiceRunning, starts_); }
std::int32_t SimulatedService::StopService() { return Command("StopService", kServiceStopped, stops_); }
std::int32_t SimulatedService::RestartService() { return Command("RestartService", kServiceRunning, restarts_); }

std::int32_t SimulatedService::GetState(void* state) {
    log_.Add("GetState", name_, {});
    if (unreadable_) {
        return kServiceFailure;
    }
    // The caller's buffer must hold sizeof state_ bytes.
    std::memcpy(state, &state_, sizeof state_);
    return 0;
}

// Logs the operation as "Read" followed by the property name. It fails when reads are disabled,
// the property is unknown, or the block refuses the index and count.
std::int32_t SimulatedService::ReadProperty(const char* name, std::int32_t index, std::int32_t count, void* data) {
    log_.Add(std::string("Read") + name, name_, {index, count});
    const PanelBlock* block = properties_.Find(name);
    if (unreadable_ || block == nullptr) {
        return kServiceFailure;
    }
    return block->Read(index, count, data) ? 0 : kServiceFailure;
}

// Single-valued properties deliver their one item.
std::int32_t SimulatedService::ReadMT(void* data) { return ReadProperty("MT", 0, 1, data); }
std::int32_t SimulatedService::ReadMP(void* data) { return ReadProperty("MP", 0, 1, data); }
std::int32_t SimulatedService::ReadMN(void* data) { return ReadProperty("MN", 0, 1, data); }
std::int32_t SimulatedService::ReadMM(void* data) { return ReadProperty("MM", 0, 1, data); }
std::int32_t SimulatedService::ReadML(void* data) { return ReadProperty("ML", 0, 1, data); }
// MZ holds 8 one-bit items, so all 8 are read.
std::int32_t SimulatedService::ReadMZ(void* data) { return ReadProperty("MZ", 0, 8, data); }
std::int32_t SimulatedService::ReadMC(void* data) { return ReadProperty("MC", 0, 1, data); }
std::int32_t SimulatedService::ReadMB(void* data) { return ReadProperty("MB", 0, 1, data); }
std::int32_t SimulatedService::ReadMU(void* data) { return ReadProperty("MU", 0, 1, data); }
std::int32_t SimulatedService::ReadMY(void* data) { return ReadProperty("MY", 0, 1, data); }
std::int32_t SimulatedService::ReadMJ(void* data) { return ReadProperty("MJ", 0, 1, data); }
std::int32_t SimulatedService::ReadMO(void* data, std::int32_t count) { return ReadProperty("MO", 0, count, data); }
std::int32_t SimulatedService::ReadMA(void* data, std::int32_t count) { return ReadProperty("MA", 0, count, data); }
std::int32_t SimulatedService::ReadMH(void* data, std::int32_t count) { return ReadProperty("MH", 0, count, data); }
std::int32_t SimulatedService::ReadMF(void* data, std::int32_t count) { return ReadProperty("MF", 0, count, data); }
std::int32_t SimulatedService::ReadMG(void* data, std::int32_t count) { return ReadProperty("MG", 0, count, data); }
std::int32_t SimulatedService::ReadMI(void* data, std::int32_t count) { return ReadProperty("MI", 0, count, data); }
std::int32_t SimulatedService::ReadMX(void* data, std::int32_t index, std::int32_t count) {
    return ReadProperty("MX", index, count, data);
}

// Logs before the lookup, and always writes from item 0. Neither unreadable_ nor commandsFail_
// affects it.
std::int32_t SimulatedService::SetProperty(const char* name, const void* data, std::int32_t count) {
    PanelBlock* block = properties_.Find(name);
    log_.Add("SetProperty", name, {count}, data, block != nullptr ? block->ByteCount(count) : 0);
    if (block == nullptr) {
        return kServiceFailure;
    }
    return block->Write(0, count, data) ? 0 : kServiceFailure;
}

}  // namespace tavo::sim
