/*
 * Writes the current panel as a panel state that the loader in PanelStateFile.cpp reads back. Each
 * value and each service setting is compared with a freshly built SimulatedPanel, and only the
 * differences are written, in notations the loader takes unchanged. ordered_json keeps insertion
 * order, so the file lists description, values, absent, sensorsNotReady and services in that
 * order.
 */
#include "PanelStateSave.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "HexBytes.h"
#include "PanelFileAccess.h"

namespace tavo::sim {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSavedDescription = "the state of a simulated panel, saved by tavo-host";
constexpr int kJsonIndent = 2;

// memcpy reads a value from bytes of any alignment.
template <class T>
T Load(const std::uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

Json RealJson(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    return value;
}

// Items in the notation the loader takes back unchanged: raw bytes as hex
// where items are bytes, else one number (or bit) per item.
Json BlockJson(const PanelBlock& block) {
    // Byte blocks, text blocks included, are saved as hex from byte 0, so bytes that are no valid
    // text survive the round trip.
    if (block.itemBits == 8) {
        return {{"at", 0}, {"hex", HexText(block.bytes)}};
    }
    Json items = Json::array();
    if (block.itemBits == 1) {
        // Writes one 0 or 1 per bit of every byte, matching the loader's ItemCount of bytes times
        // 8.
        for (std::size_t bit = 0; bit < block.bytes.size() * 8; ++bit) {
            items.push_back((block.bytes[bit / 8] >> (bit % 8)) & 1);
        }
        return items;
    }
    const std::size_t width = static_cast<std::size_t>(block.itemBits) / 8;
    for (std::size_t at = 0; at + width <= block.bytes.size(); at += width) {
        const std::uint8_t* item = block.bytes.data() + at;
        if (block.kind == BlockKind::Real) {
            // Float items widen to double exactly, and the loader narrows them back to the same
            // float.
            items.push_back(RealJson(width == 8 ? Load<double>(item) : Load<float>(item)));
        } else {
            std::uint64_t raw = 0;
            std::memcpy(&raw, item, width);  // little-endian host
            // Saved unsigned: a 32-bit -58 becomes 4294967238, which the loader's unsigned branch
            // accepts and stores as the same four bytes.
            items.push_back(raw);
        }
    }
    return items;
}

// The blocks of `store` that differ from those of `fresh`.
Json ChangedValues(const PanelStore& store, const PanelStore& fresh) {
    Json values = Json::object();
    for (const auto& [name, block] : store.Blocks()) {
        const PanelBlock* original = fresh.Find(name);
        // A block missing from a new panel is always written; blocks that exist only in the new
        // panel are not looked at.
        if (original == nullptr || original->bytes != block.bytes) {
            values[name] = BlockJson(block);
        }
    }
    return values;
}

Json ServiceJson(SimulatedService& service, SimulatedService& fresh) {
    Json setting = Json::object();
    if (service.State() != fresh.State()) {
        // Any state other than kServiceRunning is written as "stopped".
        setting["state"] = service.State() == kServiceRunning ? "running" : "stopped";
    }
    if (service.CommandsFail() != fresh.CommandsFail()) {
        setting["commandsFail"] = service.CommandsFail();
    }
    if (service.Unreadable() != fresh.Unreadable()) {
        setting["unreadable"] = service.Unreadable();
    }
    if (Json properties = ChangedValues(service.Properties(), fresh.Properties()); !properties.empty()) {
        setting["properties"] = std::move(properties);
    }
    return setting;
}

}  // namespace

std::string PanelStateText(SimulatedPanel& panel) {
    SimulatedPanel fresh;
    // A sensor not ready keeps the value it holds back in the values section.
    PanelStore store = panel.Store();
    // The held values go into the copy only, leaving the panel's own store unchanged.
    for (const auto& [sensor, held] : panel.SensorsNotReady()) {
        store.SetNumber(sensor, held);
    }
    Json state = {{"description", kSavedDescription}, {"values", ChangedValues(store, fresh.Store())}};
    // absent, sensorsNotReady and services are written even when empty, and the loader takes empty
    // lists and objects.
    state["absent"] = Json::array();
    for (const std::string& feature : panel.AbsentFeatures()) {
        state["absent"].push_back(feature);
    }
    state["sensorsNotReady"] = Json::array();
    for (const auto& [sensor, held] : panel.SensorsNotReady()) {
        state["sensorsNotReady"].push_back(sensor);
    }
    Json services = Json::object();
    for (const std::string_view name : SimulatedPanel::PanelServiceNames()) {
        if (Json setting = ServiceJson(panel.Service(name), fresh.Service(name)); !setting.empty()) {
            services[std::string(name)] = std::move(setting);
        }
    }
    state["services"] = std::move(services);
    // Uses a two-space indent and ends with a newline.
    return state.dump(kJsonIndent) + "\n";
}

bool SavePanelStateFile(const std::string& path, SimulatedPanel& panel, std::string& error) {
    if (!ReplaceFileWith(path, PanelStateText(panel), error)) {
        error = "cannot write " + path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace tavo::sim
