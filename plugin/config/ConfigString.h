#pragma once
// One configuration text as the parser reads it: the section meant for
// configuration version 1, the node numbers it mentions, and lookups of
// parameter values in it. Built for one configuration and then discarded.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigParameter.h"

namespace tavo {

class ConfigString {
public:
    explicit ConfigString(std::string_view text);

    // Whether the text has a version-1 section at all.
    bool IsValid() const { return valid_; }

    std::int32_t NodeCount() const { return static_cast<std::int32_t>(nodes_.size()); }
    // The node number at `position` in order of discovery; 0 out of range.
    std::int32_t NodeAt(std::int32_t position) const;

    // Looks up a parameter for `node` (kGlobalNode for the protocol as a
    // whole); on Found, `value` holds the value converted to the
    // declaration's kind.
    LookupResult Lookup(const ParamDecl& decl, std::int32_t node, ParamValue& value) const;

    // The raw value of `key` ("model", "Node3::model"): the text after the
    // first "key=" that starts the section or follows white space, up to the
    // next white space. The view points into this object.
    std::optional<std::string_view> FindRaw(std::string_view key) const;

private:
    void DiscoverNodes();

    std::string section_;
    std::vector<std::int32_t> nodes_;
    bool valid_ = false;
};

// The key of a parameter given for one node: "Node<number>::<name>".
std::string NodeKey(std::int32_t node, std::string_view name);

// Conversion of a raw value to a parameter kind; false when it does not
// convert (only booleans can fail).
bool ConvertParamValue(ParamKind kind, std::string_view raw, ParamValue& value);

}  // namespace tavo
