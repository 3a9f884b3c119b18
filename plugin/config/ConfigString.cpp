/*
 * Cuts the version-1 section out of a configuration text, collects the node numbers named by its
 * "Node<number>::" keys, and answers parameter lookups from it. The constructor stores the section
 * and discovers nodes once, so later calls only read state. Lookup gets a raw value from FindRaw,
 * preferring a node's prefixed key over the plain one, and passes it to ConvertParamValue for the
 * declared kind.
 */
#include "config/ConfigString.h"

#include <charconv>
#include <limits>
#include <unordered_set>

#include "config/NodeParams.h"

namespace tavo {

namespace {

constexpr std::string_view kVersionMarker = "CfgVer=1";
constexpr std::string_view kAnyVersionMarker = "CfgVer=";
constexpr std::string_view kNodeWord = "Node";
constexpr std::string_view kNodeSeparator = "::";
constexpr std::string_view kBlankEntity = "&nbsp;";
constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";

// White space as the C locale knows it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Decimal digits as a node number; none when it does not fit, because such
// a node could never be asked for and its key would not match the text.
std::optional<std::int32_t> NodeNumber(std::string_view digits) {
    // The value is checked after each digit, so the int64 never overflows, and "2147483648" is
    // refused at its last digit.
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::string ReplaceBlankEntities(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    // Each pass copies the text before the next entity, then one space for it, so "a&nbsp;b"
    // yields "a b"; with no entity left, substr with npos copies the rest.
    while (true) {
        const std::size_t at = raw.find(kBlankEntity);
        text += raw.substr(0, at);
        if (at == std::string_view::npos) return text;
        text += ' ';
        raw.remove_prefix(at + kBlankEntity.size());
    }
}

// The leading decimal number of the text, 0 when there is none.
double LeadingNumber(std::string_view raw) {
    // std::from_chars accepts a leading minus but not a plus, so the plus is dropped here:
    // "+2.5kW" reads as 2.5, while "kW" and an out-of-range number read as 0.
    if (!raw.empty() && raw.front() == '+') raw.remove_prefix(1);
    double number = 0.0;
    const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), number);
    (void)end;
    return error == std::errc() ? number : 0.0;
}

}  // namespace

ConfigString::ConfigString(std::string_view text) {
    // Only the text after "CfgVer=1" up to the next version marker counts, so "CfgVer=1 model=2
    // CfgVer=2 model=3" gives the section " model=2 ". A text without the marker stays invalid,
    // with no section and no nodes.
    const std::size_t marker = text.find(kVersionMarker);
    if (marker == std::string_view::npos) return;
    valid_ = true;
    std::string_view section = text.substr(marker + kVersionMarker.size());
    section = section.substr(0, section.find(kAnyVersionMarker));
    section_ = std::string(section);
    DiscoverNodes();
}

void ConfigString::DiscoverNodes() {
    const std::string_view section = section_;
    std::size_t from = 0;
    // Positions only grow, so a "::" found once serves every "Node" before it.
    std::size_t separator = 0;
    bool separatorKnown = false;
    std::unordered_set<std::int32_t> seen;
    while (true) {
        const std::size_t word = section.find(kNodeWord, from);
        if (word == std::string_view::npos) return;
        const std::size_t digitsStart = word + kNodeWord.size();
        if (!separatorKnown || separator < digitsStart) {
            separator = section.find(kNodeSeparator, digitsStart);
            separatorKnown = true;
        }
        if (separator == std::string_view::npos) return;
        const std::string_view digits = section.substr(digitsStart, separator - digitsStart);
        const std::optional<std::int32_t> number = AllDigits(digits) ? NodeNumber(digits) : std::nullopt;
        // A "Node" not followed by digits and "::", as in "Nodes", is skipped by resuming after
        // the word; a valid key resumes after its separator.
        if (!number) {
            from = digitsStart;
            continue;
        }
        // The set keeps nodes_ in discovery order without repeats: "Node3::a=1 Node3::b=2
        // Node12::a=4" gives [3, 12].
        if (seen.insert(*number).second) nodes_.push_back(*number);
        from = separator;
    }
}

std::int32_t ConfigString::NodeAt(std::int32_t position) const {
    if (position < 0 || position >= NodeCount()) return 0;
    return nodes_[static_cast<std::size_t>(position)];
}

std::optional<std::string_view> ConfigString::FindRaw(std::string_view key) const {
    const std::string_view section = section_;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = section.find(key, from);
        if (at == std::string_view::npos) return std::nullopt;
        const std::size_t equals = at + key.size();
        // Requiring the start or white space before the key keeps "model" from matching inside
        // "Node3::model"; a failed match resumes one character later.
        const bool startsEntry = at == 0 || IsSpace(section[at - 1]);
        if (startsEntry && equals < section.size() && section[equals] == '=') {
            std::size_t end = equals + 1;
            while (end < section.size() && !IsSpace(section[end])) ++end;
            return section.substr(equals + 1, end - equals - 1);
        }
        from = at + 1;
    }
}

LookupResult ConfigString::Lookup(const ParamDecl& decl, std::int32_t node, ParamValue& value) const {
    if (decl.globalOnly && decl.perNodeOnly) return LookupResult::InvalidDeclaration;

    std::optional<std::string_view> raw;
    if (node == kGlobalNode) {
        raw = FindRaw(decl.name);
        // Once the text names any node, a per-node-only parameter has no global value: finding it
        // unprefixed is an error, and its absence is reported as not needed rather than NotFound.
        // With no nodes, it is read like any other parameter.
        if (!nodes_.empty() && decl.perNodeOnly) {
            return raw ? LookupResult::CantBeNodeIndependent : LookupResult::NotNeededGlobally;
        }
    } else {
        raw = FindRaw(NodeKey(node, decl.name));
        if (raw && decl.globalOnly) return LookupResult::CantBePrefixed;
        // A node falls back to the unprefixed value, so "model=2 Node3::model=4" gives node 3 the
        // value 4 and every other node the value 2.
        if (!raw) raw = FindRaw(decl.name);
    }
    if (!raw) return LookupResult::NotFound;
    return ConvertParamValue(decl.kind, *raw, value) ? LookupResult::Found : LookupResult::IllegalValue;
}

std::string NodeKey(std::int32_t node, std::string_view name) {
    std::string key(kNodeWord);
    key += std::to_string(node);
    key += kNodeSeparator;
    key += name;
    return key;
}

bool ConvertParamValue(ParamKind kind, std::string_view raw, ParamValue& value) {
    switch (kind) {
    // FindRaw stops at white space, so the entity is the only way a text value can carry a space.
    case ParamKind::Text: value = ReplaceBlankEntities(raw); return true;
    case ParamKind::Boolean:
        if (raw != kTrue && raw != kFalse) return false;
        value = raw == kTrue;
        return true;
    case ParamKind::Number: value = LeadingNumber(raw); return true;
    }
    return false;
}

}  // namespace tavo
