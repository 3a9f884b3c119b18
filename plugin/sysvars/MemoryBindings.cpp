// What each memory type does on the device: one row per memory type (or per
// family that the protocol defines by a name prefix) with its read rule,
// its write rule, the key, slot or status word its name hands to the device,
// and whether it is a plain memory. A new memory type is a catalogue row
// (catalogue/CatalogueRows.cpp) and a row here.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/CatalogueRows.h"
#include "support/RarelyCalled.h"
#include "sysvars/ElementHandler.h"
#include "sysvars/ElementReadRules.h"
#include "sysvars/ElementWriteRules.h"
#include "sysvars/StatusBlock.h"

namespace tavo {
namespace {

using namespace element;
using namespace element::reads;
using namespace element::writes;

// A rule fixed for the row, or a chooser that picks it from the characters
// of the name (the memory type's own operation, plug-in points, mobile
// properties).
template <class Rule>
struct Side {
    constexpr Side(Rule fixed) : rule(fixed) {}
    constexpr Side(Rule (*chooser)(std::string_view name), bool ownOperation = false)
        : choose(chooser), own(ownOperation) {}
    Rule For(std::string_view name) const { return choose != nullptr ? choose(name) : rule; }

    Rule rule = nullptr;
    Rule (*choose)(std::string_view name) = nullptr;
    // Chooses the operation named after the memory type. A flag, since a
    // sanitizer build cannot compare function addresses while compiling.
    bool own = false;
};

// The device operation named after the memory type (ReadT1, WriteT1).
constexpr Side<ElementReadRule> kOwnRead{&FindOwnRead, true};
constexpr Side<ElementWriteRule> kOwnWrite{&FindOwnWrite, true};

// What the name hands to the device operation.
enum class KeyFrom : std::uint8_t {
    None,
    FullName,     // key: the whole memory-type name
    AfterPrefix,  // key: the text after the prefix the key names
    Literal,      // key: the key's text
    NoskPoint,    // letter and digit after "Nosk"
    PluginSlot,   // slot := digit - 1
    StatusWord,   // the key's number
};

struct Key {
    KeyFrom from = KeyFrom::None;
    const char* text = nullptr;
    std::int32_t number = 0;
};

constexpr Key kNoKey{};
constexpr Key kFullName{KeyFrom::FullName};
constexpr Key kNoskPoint{KeyFrom::NoskPoint};
constexpr Key kPluginSlot{KeyFrom::PluginSlot};
constexpr Key After(const char* prefix) { return {KeyFrom::AfterPrefix, prefix}; }
constexpr Key Literal(const char* text) { return {KeyFrom::Literal, text}; }
constexpr Key Word(std::int32_t word) { return {KeyFrom::StatusWord, nullptr, word}; }

constexpr bool kPlain = true;

struct Binding {
    // Names in the catalogue's notation ("T2..T8, DA"); a piece ending in '*'
    // binds every name that begins with the text before it.
    std::string_view names;
    Side<ElementReadRule> read;
    Side<ElementWriteRule> write;
    Key key = kNoKey;
    bool plainMemory = false;  // read by index and count; the device fills every byte asked for
};

using DS = DeviceServices;
using SS = SystemService;

// A name matches its exact row before any prefix row.
// clang-format off
constexpr Binding kBindings[] = {
// names                                        read                                write
    // The memory type's own operation on both sides.
    {"T1..T8, D1..D9, DA, DB, DC, N5, E1, E3..E5, V2..V9, VA, VC, VD, VE, VF, VG, VH, VI, L1, B1..B4, WL, "
     "VCS_DIS, VCS_P",                          kOwnRead,                           kOwnWrite},
    // Read only through their own operation; a write does nothing.
    {"N1..N4, N6, E2, E6..E9, EA, EB, EC, ED, EG, EH, U1..U4, R1, R2, W1..W68, VCS_ST",
                                                kOwnRead,                           &WriteNothing},
    // Read through their own operation; a write is refused without a reason.
    {"V1, L2, C1..C3, J1, K1..K5, S1..S4, SYS_COUNTRY",
                                                kOwnRead,                           &WriteRefusedSilently},
    // The I variables belong to plug-in modules: writes are refused.
    {"I1..I6",                                  kOwnRead,                           &WriteRefused<kPluginNotAvailable>},
    {"I*",                                      &ReadUntouched,                     &WriteRefused<kPluginNotAvailable>},
    // Debug buffer: read at the tag's byte offset; WriteDB would overwrite a
    // different variable, so writes are refused.
    {"DB_ST",                                   &ReadAtByteOffset<&DS::ReadDB_ST>,  &WriteRefusedSilently},
    {"DB_EC",                                   &ReadAtByteOffset<&DS::ReadDB_EC>,  &WriteRefusedSilently},
    {"DB_MS",                                   &ReadDebugMessage,                  &WriteRefusedSilently},

    // Keyed operations.
    {"WIFI_*",                                  &ReadKeyed<&DS::ReadWifi>,          &WriteKeyed<&DS::WriteWifi>,          kFullName},
    {"GNSS_*",                                  &ReadKeyed<&DS::ReadGnss>,          &WriteKeyed<&DS::WriteGnss>,          kFullName},
    {"Uom",                                     &ReadKeyed<&DS::ReadConfigValue>,   &WriteKeyed<&DS::WriteConfigValue>,   Literal("Uom")},
    {"Uuid",                                    &ReadKeyed<&DS::ReadSystemValue>,   &WriteNothing,                        Literal("Uuid")},
    {"DG",                                      &ReadKeyed<&DS::ReadSystemValue>,   &WriteKeyed<&DS::WriteSystemValue>,   Literal("debug_rw")},
    {"DI1",                                     &ReadKeyed<&DS::ReadSystemValue>,   &WriteNothing,                        Literal("model/familyId")},
    {"DI2",                                     &ReadKeyed<&DS::ReadSystemValue>,   &WriteNothing,                        Literal("model/subfamilyId")},
    {"DI3",                                     &ReadKeyed<&DS::ReadSystemValue>,   &WriteNothing,                        Literal("model/hwRevision")},
    {"DI4",                                     &ReadKeyed<&DS::ReadSystemValue>,   &WriteNothing,                        Literal("model/dispSize")},
    {"HAP_TIMEOUT, HAP_MODE",                   &ReadKeyed<&DS::ReadHap>,           &WriteKeyed<&DS::WriteHap>,           After("HAP_")},
    {"K7_*",                                    &ReadK7,                            &WriteK7,                             After("K7_")},
    {"NoskI0, NoskI1, NoskL3, NoskL4",          &ReadNoskPoint,                     &WriteNoskPoint,                      kNoskPoint},

    // Indexed operations; the two plain memories.
    {"RET_MEM",                                 &ReadIndexed<&DS::ReadRetentive>,   &WriteIndexed<&DS::WriteRetentive>,   kNoKey, kPlain},
    {"NFC*",                                    &ReadIndexed<&DS::ReadNfc>,         &WriteIndexed<&DS::WriteNfc>,         kNoKey, kPlain},
    {"ACX",                                     &ReadIndexed<&DS::ReadACX>,         &WriteNothing},
    {"ACD",                                     &ReadIndexed<&DS::ReadACD>,         &WriteNothing},

    // Sensors.
    {"TMP",  &ReadSensorValue<&DS::GetTemperature, kTemperatureSensorNotAvailable, kTemperatureValueNotReady>, &WriteNothing},
    {"PP",   &ReadSensorValue<&DS::GetPressure, kPressureSensorNotAvailable, kPressureValueNotReady>,         &WriteNothing},
    {"PS",   &ReadSensorValue<&DS::GetProximity, kProximitySensorNotAvailable, kProximityValueNotReady>,      &WriteNothing},
    {"LS",   &ReadSensorValue<&DS::GetLight, kLightSensorNotAvailable, kLightValueNotReady>,                  &WriteNothing},
    {"TMC",                                     &ReadTemperature16,                 &WriteNothing},
    {"HUC",                                     &ReadHumidity16,                    &WriteNothing},
    {"HUP",  &ReadSensorData<&DS::GetSensorHU, kPressureSensorNotAvailable>,        &WriteNothing},
    {"AM",   &ReadSensorData<&DS::GetCurrent, kCurrentSensorNotAvailable>,          &WriteNothing},
    {"VV",   &ReadSensorData<&DS::GetVoltage, kVoltageSensorNotAvailable>,          &WriteNothing},
    {"VB",   &ReadVariableSensor<&DS::ReadVB, kTemperatureSensorNotAvailable>,      kOwnWrite},

    // Status block.
    {"A1",                                      &ReadStatusWord,                    &WriteNothing,                        Word(2)},
    {"A2",                                      &ReadStatusWord,                    &WriteNothing,                        Word(3)},
    {"A3",                                      &ReadStatusWord,                    &WriteNothing,                        Word(4)},
    {"A4",                                      &ReadStatusWord,                    &WriteNothing,                        Word(5)},
    {"A5",                                      &ReadStatusWord,                    &WriteNothing,                        Word(6)},
    {"A6",                                      &ReadStatusWord,                    &WriteNothing,                        Word(kStatusExtraWord)},
    {"A8",                                      &ReadStatusAny623,                  &WriteNothing},
    {"A9",                                      &ReadStatusAny53,                   &WriteNothing},
    {"AC",                                      &ReadZeroByte,                      &WriteNothing},

    // Fixed answers and refusals.
    {"P",                                       &ReadPotentiometer,                 &WriteNothing},
    {"EE",                                      &ReadBatteryStatus,                 &WriteNothing},
    {"EF",                                      &ReadUntouched,                     &WriteRefused<kVibrationNotAvailable>},
    {"GI_in1..GI_in24, GI_flt12, GI_flt34, GO_out1..GO_out24, GO_en12, GO_en34",
                                                &ReadZeroByte,                      &WriteNothing},
    {"Lumbo*, Ferrox*, Wendol*",                &ReadRefusedSilently,               &WriteRefusedSilently},

    // Plug-in modules and the LED.
    {"JQ14#*, JQ15#*",                          &ChoosePluginRead,                  &ChoosePluginWrite,                   kPluginSlot},
    {"LED1",                                    &ReadLed,                           &WriteLed},

    // System services: the third character is the command, S the state.
    {"XCS",  &ReadServiceState<kCloud>,   &WriteServiceState<kCloud>},
    {"XCE",  &ReadServiceUnknown<kCloud>, &WriteServiceCommand<kCloud, &SS::StartService, kCouldNotStartService>},
    {"XCD",  &ReadServiceUnknown<kCloud>, &WriteServiceCommand<kCloud, &SS::StopService, kCouldNotStopService>},
    {"XCR",  &ReadServiceUnknown<kCloud>, &WriteServiceCommand<kCloud, &SS::RestartService, kCouldNotRestartService>},
    {"XVS",  &ReadServiceState<kVnc>,     &WriteServiceState<kVnc>},
    {"XVE",  &ReadServiceUnknown<kVnc>,   &WriteServiceCommand<kVnc, &SS::StartService, kCouldNotStartService>},
    {"XVD",  &ReadServiceUnknown<kVnc>,   &WriteServiceCommand<kVnc, &SS::StopService, kCouldNotStopService>},
    {"XVR",  &ReadServiceUnknown<kVnc>,   &WriteServiceCommand<kVnc, &SS::RestartService, kCouldNotRestartService>},
    {"XTS",  &ReadServiceState<kTelnet>,  &WriteServiceState<kTelnet>},
    {"XTE",  &ReadServiceUnknown<kTelnet>, &WriteServiceCommand<kTelnet, &SS::StartService, kCouldNotStartService>},
    {"XTD",  &ReadServiceUnknown<kTelnet>, &WriteServiceCommand<kTelnet, &SS::StopService, kCouldNotStopService>},
    // Mobile network: the second character selects the property or command.
    {"M*",                                      &ChooseMobileRead,                  &ChooseMobileWrite,                   kFullName},
};
// clang-format on

// --- Checked while compiling: every name bound to its own operation has one,
// and no name is bound twice. ---

constexpr bool IsPrefixPiece(const catalogue::NamePiece& piece) {
    return !piece.isRange && !piece.prefix.empty() && piece.prefix.back() == '*';
}

// Calls `visit` with each name a row binds exactly, split into its text and
// its trailing number (-1 without digits), so that "W5" and the W5 of
// "W1..W68" compare equal.
template <typename Visit>
constexpr void ForEachExactName(std::string_view names, Visit visit) {
    catalogue::ForEachPiece(names, [&](const catalogue::NamePiece& piece) {
        if (IsPrefixPiece(piece)) {
            return;
        }
        if (!piece.isRange) {
            std::string_view prefix;
            const std::int32_t number = catalogue::TrailingNumber(piece.prefix, prefix);
            visit(number < 0 ? piece.prefix : prefix, number);
            return;
        }
        for (std::int32_t number = piece.first; number <= piece.last; ++number) {
            visit(piece.prefix, number);
        }
    });
}

// A name split as ForEachExactName splits it, ordered for binary search.
struct SplitName {
    std::string_view prefix;
    std::int32_t number;

    constexpr bool operator<(const SplitName& other) const {
        return prefix != other.prefix ? prefix < other.prefix : number < other.number;
    }
    constexpr bool operator==(const SplitName& other) const = default;
};

constexpr SplitName Split(std::string_view name) {
    std::string_view prefix;
    const std::int32_t number = catalogue::TrailingNumber(name, prefix);
    return {number < 0 ? name : prefix, number};
}

// Which rows' names to gather: all, those bound to their own read, or to
// their own write.
enum class Gather { All, OwnRead, OwnWrite };

constexpr bool Gathers(const Binding& binding, Gather gather) {
    switch (gather) {
    case Gather::All: return true;
    case Gather::OwnRead: return binding.read.own;
    case Gather::OwnWrite: return binding.write.own;
    }
    return false;
}

constexpr std::size_t CountNames(Gather gather) {
    std::size_t count = 0;
    for (const Binding& binding : kBindings) {
        if (Gathers(binding, gather)) {
            ForEachExactName(binding.names, [&](std::string_view, std::int32_t) { ++count; });
        }
    }
    return count;
}

// The exact names of the gathered rows, sorted; built once while compiling,
// so that the checks below stay within every compiler's step limit.
template <Gather Rows>
constexpr auto GatherNames() {
    std::array<SplitName, CountNames(Rows)> names{};
    std::size_t at = 0;
    for (const Binding& binding : kBindings) {
        if (Gathers(binding, Rows)) {
            ForEachExactName(binding.names, [&](std::string_view prefix, std::int32_t number) {
                names[at++] = {prefix, number};
            });
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

template <class Own, std::size_t N>
constexpr std::array<SplitName, N> SplitOwn(const Own (&own)[N]) {
    std::array<SplitName, N> names{};
    for (std::size_t at = 0; at < N; ++at) {
        names[at] = Split(own[at].name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

template <std::size_t N, std::size_t M>
constexpr bool AllIn(const std::array<SplitName, N>& names, const std::array<SplitName, M>& own) {
    for (const SplitName& name : names) {
        if (!std::binary_search(own.begin(), own.end(), name)) {
            return false;
        }
    }
    return true;
}

static_assert(AllIn(GatherNames<Gather::OwnRead>(), SplitOwn(kOwnReads)) &&
                  AllIn(GatherNames<Gather::OwnWrite>(), SplitOwn(kOwnWrites)),
              "a memory type bound to its own operation has none in DeviceVariableOperations.h");

constexpr bool NoNameBoundTwice() {
    constexpr auto names = GatherNames<Gather::All>();
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}
static_assert(NoNameBoundTwice(), "a memory type has two rows in the binding table");

// --- Finding a name's row ---

struct ExactName {
    std::string name;
    const Binding* binding;
};

// The exact names in name order, built once.
TAVO_RARELY_CALLED const std::vector<ExactName>& ExactNames() {
    static const std::vector<ExactName> names = [] {
        std::vector<ExactName> built;
        for (const Binding& binding : kBindings) {
            ForEachExactName(binding.names, [&](std::string_view prefix, std::int32_t number) {
                std::string name(prefix);
                if (number >= 0) {
                    name += std::to_string(number);
                }
                built.push_back({std::move(name), &binding});
            });
        }
        std::sort(built.begin(), built.end(), [](const ExactName& a, const ExactName& b) { return a.name < b.name; });
        return built;
    }();
    return names;
}

const Binding* FindBinding(std::string_view name) {
    const std::vector<ExactName>& exact = ExactNames();
    const auto found = std::lower_bound(exact.begin(), exact.end(), name,
                                        [](const ExactName& entry, std::string_view key) { return entry.name < key; });
    if (found != exact.end() && found->name == name) {
        return found->binding;
    }
    for (const Binding& binding : kBindings) {
        const Binding* match = nullptr;
        catalogue::ForEachPiece(binding.names, [&](const catalogue::NamePiece& piece) {
            if (IsPrefixPiece(piece) && name.starts_with(piece.prefix.substr(0, piece.prefix.size() - 1))) {
                match = &binding;
            }
        });
        if (match != nullptr) {
            return match;
        }
    }
    return nullptr;
}

void ApplyKey(const Key& key, const char* name, ElementHandler& handler) {
    const std::string_view text(name);
    switch (key.from) {
    case KeyFrom::None: break;
    case KeyFrom::FullName: handler.key = name; break;
    case KeyFrom::AfterPrefix: handler.key = name + std::strlen(key.text); break;
    case KeyFrom::Literal: handler.key = key.text; break;
    case KeyFrom::NoskPoint:
        handler.letter = text.size() > 4 ? text[4] : '\0';
        handler.number = text.size() > 5 ? text[5] - '0' : 0;
        break;
    case KeyFrom::PluginSlot: handler.number = ParsePluginName(text).slot; break;
    case KeyFrom::StatusWord: handler.number = key.number; break;
    }
}

}  // namespace

ElementHandler ResolveElementHandler(const char* name) {
    ElementHandler handler;
    handler.read = &ReadUntouched;
    handler.write = &WriteNothing;
    if (const Binding* binding = FindBinding(name)) {
        handler.read = binding->read.For(name);
        handler.write = binding->write.For(name);
        ApplyKey(binding->key, name, handler);
    }
    return handler;
}

bool IsBound(std::string_view name) { return FindBinding(name) != nullptr; }

bool IsPlainMemory(std::string_view name) {
    const Binding* binding = FindBinding(name);
    return binding != nullptr && binding->plainMemory;
}

}  // namespace tavo
