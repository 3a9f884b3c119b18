/*
 * Applies a panel state written as JSON to a SimulatedPanel and reports the first value it cannot
 * take as one line. A SAX builder parses the text and keeps where it stopped, so syntax faults
 * come out as a line and a column. The top object is first checked for unknown section names, and
 * then the sections of kSections are applied in that table's order. Deeper down, each refusal
 * throws StateRefusal with a JSON pointer built by Below. ApplyPanelState catches it, so any
 * writes made before the refusal stay in the panel. WriteValue picks a value's notation and hands
 * its items to the bit, real, integer or byte writers.
 */
#include "PanelStateFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "HexBytes.h"
#include "PanelFileAccess.h"

namespace tavo::sim {

namespace {

using Json = nlohmann::json;

// Far above any panel state a person writes.
constexpr std::size_t kMostPanelStateBytes = 1 << 20;

// A value the panel cannot take, with the JSON pointer of where it stands.
struct StateRefusal {
    // JSON pointer of the refused value, such as "/values/T2/3". It is empty for the document's
    // root, which the catch in ApplyPanelState prints as "/".
    std::string where;
    std::string reason;
};

// Throwing means the nested appliers need no error returns; only ApplyPanelState catches it.
[[noreturn]] void Refuse(const std::string& where, const std::string& reason) { throw StateRefusal{where, reason}; }

// Builds pointers one level at a time: Below("/values", "T2") gives "/values/T2".
std::string Below(const std::string& where, const std::string& key) { return where + "/" + key; }

// Counts the items in the whole block: 3 bytes of 1-bit items give 24, and 6 bytes of 16-bit items
// give 3.
std::size_t ItemCount(const PanelBlock& block) {
    return block.bytes.size() * 8 / static_cast<std::size_t>(block.itemBits);
}
// Gives 0 for 1-bit items, which is why WriteItem sends those to WriteBit before any caller of
// this is reached.
std::size_t ItemBytes(const PanelBlock& block) { return static_cast<std::size_t>(block.itemBits) / 8; }

void WriteBit(PanelBlock& block, std::size_t index, const Json& value, const std::string& where) {
    // Accepts booleans and the integers 0 and 1 only; 2 or 1.0 is refused.
    if (!value.is_boolean() && !(value.is_number_integer() && (value == 0 || value == 1))) {
        Refuse(where, "a bit takes true, false, 1 or 0");
    }
    // Bit items are numbered from the low bit of each byte: index 10 lies in byte 1 under mask
    // 0x04. The other seven bits of that byte keep their values.
    const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
    std::uint8_t& byte = block.bytes[index / 8];
    byte = value.is_boolean() ? (value.get<bool>() ? byte | mask : byte & ~mask)
                              : (value.get<int>() != 0 ? byte | mask : byte & ~mask);
}

// JSON has no NaN or infinity; a panel state names them as strings.
double RealValue(const Json& value, const std::string& where) {
    // Any JSON number, integer or not, is taken as a double.
    if (value.is_number()) {
        return value.get<double>();
    }
    // Comparing a json with a string literal is false for non-strings, so a number never reaches
    // these branches and an unknown string falls through to the refusal.
    if (value == "nan") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (value == "inf" || value == "-inf") {
        return value == "inf" ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    }
    Refuse(where, "a number (or \"nan\", \"inf\", \"-inf\") is needed");
}

void WriteReal(PanelBlock& block, std::size_t index, const Json& value, const std::string& where) {
    const double real = RealValue(value, where);
    std::uint8_t* at = block.bytes.data() + index * ItemBytes(block);
    // 64-bit items take the double's bytes unchanged; every other real item is stored as a 32-bit
    // float.
    if (block.itemBits == 64) {
        std::memcpy(at, &real, sizeof real);
        return;
    }
    // Only finite values beyond the float range are refused, for example 1e39. NaN and the
    // infinities pass and keep their meaning as floats, and smaller values are rounded by the
    // cast.
    if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<float>::max()) {
        Refuse(where, value.dump() + " does not fit a float");
    }
    const float single = static_cast<float>(real);
    std::memcpy(at, &single, sizeof single);
}

// Signed or unsigned, as long as it fits the item's bits.
void WriteInteger(PanelBlock& block, std::size_t index, const Json& value, const std::string& where) {
    // Booleans count as 0 and 1 here too.
    if (!value.is_number_integer() && !value.is_boolean()) {
        Refuse(where, "an integer is needed");
    }
    const unsigned bits = static_cast<unsigned>(block.itemBits);
    std::uint64_t raw = 0;
    if (value.is_boolean()) {
        raw = value.get<bool>() ? 1 : 0;
    } else if (value.is_number_unsigned()) {
        // Non-negative integers parsed from text carry nlohmann's unsigned type, so this branch
        // checks the upper limit. For a 16-bit item, 65536 >> 16 is 1, so 65536 is refused while
        // 65535 is kept.
        raw = value.get<std::uint64_t>();
        if (bits < 64 && raw >> bits != 0) {
            Refuse(where, value.dump() + " does not fit " + std::to_string(bits) + " bits");
        }
    } else {
        // From parsed text, only negative integers reach here. The lower bound for 16 bits is -(1
        // << 15) = -32768, so -32769 is refused.
        const std::int64_t number = value.get<std::int64_t>();
        if (bits < 64 && number < -(std::int64_t{1} << (bits - 1))) {
            Refuse(where, value.dump() + " does not fit " + std::to_string(bits) + " bits");
        }
        // Keeps the two's-complement bit pattern. Copying its first ItemBytes bytes on a
        // little-endian host keeps the low bytes, so -58 in a 16-bit item is stored as C6 FF.
        raw = static_cast<std::uint64_t>(number);
    }
    std::memcpy(block.bytes.data() + index * ItemBytes(block), &raw, ItemBytes(block));  // little-endian host
}

void WriteItem(PanelBlock& block, std::size_t index, const Json& value, const std::string& where) {
    // Every item writer passes through this bound check. A list that runs past the end is refused
    // at its first outside item, after the earlier items were written.
    if (index >= ItemCount(block)) {
        Refuse(where,
               "item " + std::to_string(index) + " lies past the last item, " + std::to_string(ItemCount(block) - 1));
    }
    // The bit size is tested before the kind, so a 1-bit block is written bit by bit whatever its
    // kind.
    if (block.itemBits == 1) {
        WriteBit(block, index, value, where);
    } else if (block.kind == BlockKind::Real) {
        WriteReal(block, index, value, where);
    } else if (block.kind == BlockKind::Text) {
        // Text blocks take no single items, so a number or a list is refused here. Text arrives
        // only through the string paths of WriteValue and WritePart.
        Refuse(where, "this value holds text: give a string");
    } else {
        WriteInteger(block, index, value, where);
    }
}

void WriteItems(PanelBlock& block, std::size_t first, const Json& values, const std::string& where) {
    // Item i of the list goes to item first + i, and a refusal names its own list position, for
    // example "/values/K7_PO/2".
    for (std::size_t i = 0; i < values.size(); ++i) {
        WriteItem(block, first + i, values[i], Below(where, std::to_string(i)));
    }
}

void WriteBytes(PanelBlock& block, std::size_t offset, std::string_view bytes, const std::string& where) {
    // Offsets here are in bytes, so they match item positions only when items are bytes.
    if (block.itemBits != 8) {
        Refuse(where, "texts and raw bytes go into values of 8-bit items only");
    }
    // The offset is checked first and the rest is written as a subtraction, so a huge offset
    // cannot wrap the sum. With 16 bytes, offset 14 and 3 bytes, 3 > 2, so the write is refused
    // before any byte is copied.
    if (offset > block.bytes.size() || bytes.size() > block.bytes.size() - offset) {
        Refuse(where, std::to_string(bytes.size()) + " bytes from byte " + std::to_string(offset) +
                          " do not fit the value's " + std::to_string(block.bytes.size()) + " bytes");
    }
    std::memcpy(block.bytes.data() + offset, bytes.data(), bytes.size());
}

// {"at": N, and one of "values", "value", "text", "hex"}
void WritePart(PanelBlock& block, const Json& part, const std::string& where) {
    // "at" must be a non-negative integer; -1 or 2.5 is refused.
    if (!part.contains("at") || !part["at"].is_number_unsigned()) {
        Refuse(where, "\"at\" with the first item is needed");
    }
    const std::size_t at = part["at"].get<std::size_t>();
    // Exactly two keys are allowed, "at" plus one notation, so two notations in one part are
    // refused.
    if (part.size() != 2) {
        Refuse(where, "give \"at\" and one of \"values\", \"value\", \"text\" or \"hex\"");
    }
    // For "values" and "value", "at" counts items; for "text" and "hex", it counts bytes.
    for (const auto& [key, value] : part.items()) {
        const std::string inner = Below(where, key);
        if (key == "at") {
            continue;
        } else if (key == "values" && value.is_array()) {
            WriteItems(block, at, value, inner);
        } else if (key == "value") {
            WriteItem(block, at, value, inner);
        } else if (key == "text" && value.is_string()) {
            WriteBytes(block, at, value.get_ref<const std::string&>(), inner);
        } else if (key == "hex" && value.is_string()) {
            const std::string& digits = value.get_ref<const std::string&>();
            // Two hex digits make one byte, so "0102" gives a 2-byte buffer for ParseHexBytes to
            // fill.
            std::string bytes(digits.size() / 2, '\0');
            if (!ParseHexBytes(digits, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()})) {
                Refuse(inner, "hex digits in pairs are needed");
            }
            WriteBytes(block, at, bytes, inner);
        } else {
            // Also reached when "values" is not a list or when "text" or "hex" is not a string.
            Refuse(inner, "not \"values\" (a list), \"value\", \"text\" or \"hex\" (strings)");
        }
    }
}

void WriteValue(PanelBlock& block, const Json& value, const std::string& where) {
    // The JSON type picks the notation: an object is a part, and a list fills items from item 0
    // and leaves later items as they were.
    if (value.is_object()) {
        WritePart(block, value, where);
    } else if (value.is_array()) {
        WriteItems(block, 0, value, where);
    } else if (value.is_string() && block.kind != BlockKind::Real) {
        std::fill(block.bytes.begin(), block.bytes.end(), std::uint8_t{0});
        WriteBytes(block, 0, value.get_ref<const std::string&>(), where);
    } else {
        // Any other scalar is written to every item, as "T2": 9 is.
        for (std::size_t i = 0; i < ItemCount(block); ++i) {
            WriteItem(block, i, value, where);
        }
    }
}

// Takes a pointer to one of nlohmann's is_ members, so one helper checks any JSON type. It returns
// its argument, so a call can be chained into items() or get.
const Json& Expect(const Json& value, bool (Json::*is)() const noexcept, const char* what, const std::string& where) {
    if (!(value.*is)()) {
        Refuse(where, std::string(what) + " is needed");
    }
    return value;
}

void ApplyValues(const Json& values, PanelStore& store, const std::string& where) {
    // An unknown name is refused at its own pointer, for example "/values/XX".
    for (const auto& [name, value] : Expect(values, &Json::is_object, "an object", where).items()) {
        PanelBlock* block = store.Find(name);
        if (block == nullptr) {
            Refuse(Below(where, name), "the panel has no value named " + name);
        }
        WriteValue(*block, value, Below(where, name));
    }
}

// Each name of a list, with where it stands.
template <class Use>
void ForEachName(const Json& list, const std::string& where, Use use) {
    // Each entry must be a string, and a refusal names the entry's index.
    Expect(list, &Json::is_array, "a list", where);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Below(where, std::to_string(i));
        use(Expect(list[i], &Json::is_string, "a name", at).get<std::string>(), at);
    }
}

void ApplyAbsent(const Json& list, SimulatedPanel& panel, const std::string& where) {
    ForEachName(list, where, [&panel](const std::string& feature, const std::string& at) {
        // The name is checked before SetAbsent is called, so an unknown feature is refused rather
        // than stored.
        if (!panel.IsKnownFeature(feature)) {
            Refuse(at, "the panel has no feature named " + feature);
        }
        panel.SetAbsent(feature);
    });
}

void ApplySensorsNotReady(const Json& list, SimulatedPanel& panel, const std::string& where) {
    ForEachName(list, where, [&panel](const std::string& sensor, const std::string& at) {
        if (!SimulatedPanel::IsSensor(sensor)) {
            Refuse(at, "the panel has no sensor named " + sensor);
        }
        panel.SetSensorNotReady(sensor);
    });
}

void ApplyServiceState(SimulatedPanel& panel, const std::string& name, const Json& state, const std::string& where) {
    // Comparing with a string literal is false for non-strings, so a number here is refused by the
    // last branch. "absent" removes the service through the same call that the absent section
    // uses.
    if (state == "running") {
        panel.Service(name).SetState(kServiceRunning);
    } else if (state == "stopped") {
        panel.Service(name).SetState(kServiceStopped);
    } else if (state == "absent") {
        panel.SetAbsent(name);
    } else {
        Refuse(where, "a service is \"running\", \"stopped\" or \"absent\"");
    }
}

void ApplyServices(const Json& services, SimulatedPanel& panel, const std::string& where) {
    for (const auto& [name, setting] : Expect(services, &Json::is_object, "an object", where).items()) {
        const std::string at = Below(where, name);
        // Checked before either form of setting, so an unknown service is refused whatever it is
        // given.
        if (!SimulatedPanel::IsPanelService(name)) {
            Refuse(at, "the panel has no service named " + name);
        }
        // A bare string is shorthand for {"state": ...}; any other non-object is refused inside
        // ApplyServiceState.
        if (!setting.is_object()) {
            ApplyServiceState(panel, name, setting, at);
            continue;
        }
        SimulatedService& service = panel.Service(name);
        // nlohmann::json keeps object keys sorted, so these are applied in the order commandsFail,
        // properties, state, unreadable, whatever the file's order.
        for (const auto& [key, value] : setting.items()) {
            const std::string inner = Below(at, key);
            if (key == "state") {
                ApplyServiceState(panel, name, value, inner);
            } else if (key == "commandsFail") {
                service.SetCommandsFail(Expect(value, &Json::is_boolean, "true or false", inner).get<bool>());
            } else if (key == "unreadable") {
                service.SetUnreadable(Expect(value, &Json::is_boolean, "true or false", inner).get<bool>());
            } else if (key == "properties") {
                // Properties take the same notations as the values section, written into the
                // service's own store.
                ApplyValues(value, service.Properties(), inner);
            } else {
                Refuse(inner, "a service takes \"state\", \"commandsFail\", \"unreadable\" and \"properties\"");
            }
        }
    }
}

// Pairs one top-level key with its applier. Captureless lambdas convert to this plain function
// pointer.
struct Section {
    const char* name;
    void (*apply)(const Json&, SimulatedPanel&, const std::string&);
};

// The table's order is the order of application: values come before absent and sensorsNotReady.
// "description" is only type-checked and changes nothing.
const Section kSections[] = {
    {"description", [](const Json& text, SimulatedPanel&,
                       const std::string& where) { Expect(text, &Json::is_string, "a string", where); }},
    {"values", [](const Json& values, SimulatedPanel& panel,
                  const std::string& where) { ApplyValues(values, panel.Store(), where); }},
    {"absent", ApplyAbsent},
    {"sensorsNotReady", ApplySensorsNotReady},
    {"services", ApplyServices},
};

// The DOM builder, keeping where the parser stopped and why: a number too
// large for a double is refused with an exception that carries no position,
// and every fault of a panel file is told by line and column.
class PositionedDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // With allow_exceptions false, the builder reports faults through parse_error instead of
    // throwing.
    explicit PositionedDomParser(Json& result) : json_sax_dom_parser(result, /*allow_exceptions=*/false) {}

    // The byte is the count of characters read, up to the faulty token's end.
    template <class Exception>
    bool parse_error(std::size_t byte, const std::string& /*token*/, const Exception& failure) {
        // Returning false makes sax_parse stop and return false; the position and message are kept
        // for SyntaxError.
        stoppedAt_ = byte;
        reason_ = failure.what();
        return false;
    }

    std::size_t StoppedAt() const { return stoppedAt_; }
    const std::string& Reason() const { return reason_; }

private:
    std::size_t stoppedAt_ = 0;
    std::string reason_;
};

// "line L, column C: reason" from the parser's message and position.
std::string SyntaxError(std::string_view text, std::size_t byte, std::string reason) {
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        column = text[i] == '\n' ? 0 : column + 1;
        line += text[i] == '\n' ? 1 : 0;
    }
    // If "column" is missing, its find gives npos and so does the second find, so the bracket case
    // follows. Otherwise everything up to the ": " after "column" is dropped, leaving the parser's
    // wording without its position.
    if (const std::size_t at = reason.find(": ", reason.find("column")); at != std::string::npos) {
        reason = reason.substr(at + 2);
    } else if (const std::size_t kind = reason.find("] "); reason.starts_with('[') && kind != std::string::npos) {
        reason = reason.substr(kind + 2);
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column + 1) + ": " + reason;
}

// Only a regular file, and only up to the cap: a device, a folder or a
// FIFO given by mistake is refused instead of read for ever.
bool ReadPanelStateText(const std::string& path, std::string& text, std::string& error) {
    if (!ReadRegularFile(path, kMostPanelStateBytes, text, error)) {
        error = "cannot read the file: " + error;
        return false;
    }
    return true;
}

}  // namespace

bool ApplyPanelState(std::string_view text, SimulatedPanel& panel, std::string& error) {
    Json state;
    PositionedDomParser builder(state);
    if (!Json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                         /*ignore_comments=*/true)) {
        error = SyntaxError(text, builder.StoppedAt(), builder.Reason());
        return false;
    }
    try {
        // The root must be an object. Its pointer is "", which the catch prints as "/".
        for (const auto& [key, value] : Expect(state, &Json::is_object, "an object", "").items()) {
            // A named copy for the lambda: clang before 16 cannot capture a structured binding.
            const std::string& name = key;
            // Every key is checked before any section is applied, so an unknown section name
            // leaves the panel unchanged.
            const auto section = std::find_if(std::begin(kSections), std::end(kSections),
                                              [&name](const Section& s) { return name == s.name; });
            if (section == std::end(kSections)) {
                Refuse("/" + key,
                       "not a section of a panel state (description, values, absent, "
                       "sensorsNotReady, services)");
            }
        }
        // In the sections' own order, whatever the file's: a sensor not ready
        // holds back the value that the values section gave it.
        for (const Section& section : kSections) {
            // contains is checked first because operator[] on a non-const json would insert a null
            // member.
            if (state.contains(section.name)) {
                section.apply(state[section.name], panel, std::string("/") + section.name);
            }
        }
    } catch (const StateRefusal& refusal) {
        // Gives a pointer-led reason such as "/values/T2: an integer is needed"; syntax faults
        // have already returned above.
        error = (refusal.where.empty() ? "/" : refusal.where) + ": " + refusal.reason;
        return false;
    }
    return true;
}

bool ApplyPanelStateFile(const std::string& path, SimulatedPanel& panel, std::string& error) {
    std::string text;
    // Both kinds of failure get the path in front, so a read fault reads "path: cannot read the
    // file: ...".
    if (!ReadPanelStateText(path, text, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!ApplyPanelState(text, panel, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace tavo::sim
