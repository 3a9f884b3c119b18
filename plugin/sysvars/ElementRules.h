#pragma once
// Pieces shared by the read and the write rules of Protocol_TAVO: the
// system services, name-matching rows and the value copies.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "boundary/DeviceServices.h"
#include "framework/ProtocolBase.h"
#include "hostlink/HostObjectCalls.h"
#include "sysvars/ElementHandler.h"
#include "sysvars/ElementTexts.h"

namespace tavo::element {

// A system service by the name the device knows it by.
struct ServiceRow {
    const char* name;
    Refusal cannotCreate;
};

inline constexpr ServiceRow kCloud{"cloud", kNoCloudService};
inline constexpr ServiceRow kVnc{"x11vnc", kNoVncService};
inline constexpr ServiceRow kTelnet{"telnet", kNoTelnetService};
inline constexpr ServiceRow kMobile{"mobile", kNoMobileService};

// The service object, or null after recording why there is none.
TAVO_CALLS_HOST_OBJECTS inline SystemService* FetchService(const ServiceRow& row, const ElementRequest& request) {
    SystemService* service = request.device.GetService(row.name);
    if (service == nullptr) {
        request.protocol.SetError(row.cannotCreate.code, row.cannotCreate.text);
    }
    return service;
}

// How a row's pattern meets a memory-type name.
enum class Match { Exact, Prefix };

inline bool Matches(std::string_view pattern, Match match, std::string_view name) {
    return match == Match::Exact ? name == pattern : name.starts_with(pattern);
}

// A row of a rule table: a fixed rule, or a chooser that picks the rule from
// the characters of the name (plug-in points, mobile properties).
template <class Rule>
struct RuleRow {
    std::string_view pattern;
    Match match;
    Rule rule;
    Rule (*choose)(std::string_view name) = nullptr;
};

template <class Rule, std::size_t N>
Rule FirstMatchingRule(const RuleRow<Rule> (&rows)[N], std::string_view name, Rule otherwise) {
    for (const RuleRow<Rule>& row : rows) {
        if (Matches(row.pattern, row.match, name)) {
            return row.choose != nullptr ? row.choose(name) : row.rule;
        }
    }
    return otherwise;
}

// Whole 32-bit numbers in and out of unaligned element buffers.
inline void StoreNumber(void* data, std::int32_t value) { std::memcpy(data, &value, sizeof value); }
inline std::int32_t LoadNumber(const void* data, int position) {
    std::int32_t value = 0;
    std::memcpy(&value, static_cast<const std::uint8_t*>(data) + position * sizeof value, sizeof value);
    return value;
}

// The plug-in module of a JQ14/JQ15 name: slot := digit - 1, then the point letter.
struct PluginName {
    bool isJq15;
    std::int32_t slot;
    char letter;
};
inline PluginName ParsePluginName(std::string_view name) {
    // "JQ14#" digit letter
    const char digit = name.size() > 5 ? name[5] : '\0';
    const char letter = name.size() > 6 ? name[6] : '\0';
    return {name.starts_with("JQ15"), static_cast<std::int32_t>(digit - '0') - 1, letter};
}
inline bool IsValidSlot(std::int32_t slot) { return slot >= 0 && slot <= 3; }

}  // namespace tavo::element
