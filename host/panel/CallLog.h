#pragma once
// What the simulated panel was asked to do, for tests. Recording is off by
// default, so that a long-running host and allocation counts are unaffected.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::sim {

struct PanelCall {
    std::string operation;              // "ReadT1", "GetService", "StartService", ...
    std::string text;                   // key, name or suffix argument; service name for service calls
    std::vector<std::int64_t> numbers;  // the numeric arguments in order
    std::vector<std::uint8_t> bytes;    // the data a write handed over
};

class CallLog {
public:
    void Enable(bool on) { enabled_ = on; }
    // While enabled, each call goes to `sink` as it is made instead of
    // being kept, so that a long run does not pile them up; null keeps them again.
    void StreamTo(std::function<void(const PanelCall&)> sink) { sink_ = std::move(sink); }
    void Clear() { calls_.clear(); }

    void Add(std::string_view operation, std::string_view text, std::initializer_list<std::int64_t> numbers,
             const void* bytes = nullptr, std::size_t byteCount = 0);

    const std::vector<PanelCall>& Calls() const { return calls_; }
    // The calls of one operation, in order.
    std::vector<PanelCall> CallsTo(std::string_view operation) const;
    std::size_t CountOf(std::string_view operation) const;

private:
    bool enabled_ = false;
    std::vector<PanelCall> calls_;
    std::function<void(const PanelCall&)> sink_;
};

// One line: the operation with its text and numbers as arguments, then the
// bytes a write handed over in hex: WriteRetentive(16, 4) 2a000000,
// ReadWifi("WIFI_ID", 33).
std::string FormatCall(const PanelCall& call);

}  // namespace tavo::sim
