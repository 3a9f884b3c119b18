// What a memory type's name hands to its device operation: the key text,
// the plug-in slot, the Nosk point or the status word. Resolved with the
// rules, once per memory type.
#include <string_view>

#include "sysvars/ElementRules.h"
#include "sysvars/StatusBlock.h"

namespace tavo {
namespace element {
namespace {

enum class From {
    FullName,      // key: the whole memory-type name
    AfterPattern,  // key: the text after the pattern
    Literal,       // key: the row's text
    NoskPoint,     // letter and digit after "Nosk"
    PluginSlot,    // slot := digit - 1
    Number,        // the row's number
};

struct ParameterRow {
    std::string_view pattern;
    Match match;
    From from;
    const char* literal = nullptr;
    std::int32_t number = 0;
};

constexpr ParameterRow kParameterRows[] = {
    {"WIFI_", Match::Prefix, From::FullName},
    {"GNSS_", Match::Prefix, From::FullName},
    {"HAP_", Match::Prefix, From::AfterPattern},
    {"K7_", Match::Prefix, From::AfterPattern},
    {"Uom", Match::Exact, From::Literal, "Uom"},
    {"Uuid", Match::Exact, From::Literal, "Uuid"},
    {"DG", Match::Exact, From::Literal, "debug_rw"},
    {"DI1", Match::Exact, From::Literal, "model/familyId"},
    {"DI2", Match::Exact, From::Literal, "model/subfamilyId"},
    {"DI3", Match::Exact, From::Literal, "model/hwRevision"},
    {"DI4", Match::Exact, From::Literal, "model/dispSize"},
    {"Nosk", Match::Prefix, From::NoskPoint},
    {"JQ14#", Match::Prefix, From::PluginSlot},
    {"JQ15#", Match::Prefix, From::PluginSlot},
    {"A1", Match::Exact, From::Number, nullptr, 2},
    {"A2", Match::Exact, From::Number, nullptr, 3},
    {"A3", Match::Exact, From::Number, nullptr, 4},
    {"A4", Match::Exact, From::Number, nullptr, 5},
    {"A5", Match::Exact, From::Number, nullptr, 6},
    {"A6", Match::Exact, From::Number, nullptr, kStatusExtraWord},
    {"M", Match::Prefix, From::FullName},  // mobile properties are set by name
};

}  // namespace

void DeriveParameters(const char* name, ElementHandler& handler) {
    const std::string_view text(name);
    for (const ParameterRow& row : kParameterRows) {
        if (!Matches(row.pattern, row.match, text)) {
            continue;
        }
        switch (row.from) {
        case From::FullName: handler.key = name; break;
        case From::AfterPattern: handler.key = name + row.pattern.size(); break;
        case From::Literal: handler.key = row.literal; break;
        case From::NoskPoint:
            handler.letter = text.size() > 4 ? text[4] : '\0';
            handler.number = text.size() > 5 ? text[5] - '0' : 0;
            break;
        case From::PluginSlot: handler.number = ParsePluginName(text).slot; break;
        case From::Number: handler.number = row.number; break;
        }
        return;
    }
}

}  // namespace element

ElementHandler ResolveElementHandler(const char* name) {
    ElementHandler handler;
    handler.read = ResolveReadRule(name);
    handler.write = ResolveWriteRule(name);
    element::DeriveParameters(name, handler);
    return handler;
}

}  // namespace tavo
