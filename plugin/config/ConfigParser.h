#pragma once
// The protocol's configuration: reads the host's configuration text into
// one parameter set for the protocol as a whole and one per node the text
// mentions. A successful parse replaces the sets of any earlier one; a
// failed parse only records its message.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/NodeParams.h"

namespace tavo {

class ConfigParser {
public:
    // Returns false and keeps the failure message when the text is refused.
    bool Parse(std::string_view text);

    // The message of the last failed parse; empty before any failure.
    const std::string& ErrorText() const { return errorText_; }

    // The set of `node`, or the global set when the node has none
    // (kGlobalNode always yields the global set). Valid until the next
    // successful parse.
    const NodeParams& GetNodeParams(std::int32_t node) const;

    const std::vector<NodeParams>& NodeSets() const { return nodeSets_; }

private:
    std::vector<NodeParams> nodeSets_;
    NodeParams global_;
    std::string errorText_;
};

}  // namespace tavo
