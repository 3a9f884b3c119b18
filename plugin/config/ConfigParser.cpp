/*
 * Turns a configuration text into one global parameter set plus one set for each node the text
 * names, with kNodeParamRows deciding what is read and where each value goes. Parse checks the
 * format, reads the global set under kGlobalNode, then copies that set as the start of each node's
 * set, so values given for a node replace the global ones. Nothing is stored until every lookup
 * has passed. After that, GetNodeParams answers from the stored sets.
 */
#include "config/ConfigParser.h"

#include <utility>

#include "config/ConfigParameter.h"
#include "config/ConfigString.h"

namespace tavo {

namespace {

constexpr std::string_view kUnknownFormat = "Parser: unknown format";

// The protocol's parameters and where each goes in a parameter set.
struct NodeParamRow {
    ParamDecl decl;
    void (*store)(NodeParams& params, ParamValue&& value);
};

// Each store lambda takes the variant alternative its declared kind implies, here std::string for
// Text; std::get throws std::bad_variant_access if the two disagree.
constexpr NodeParamRow kNodeParamRows[] = {
    // name     kind             optional globalOnly perNodeOnly
    {{"model", ParamKind::Text, false, false, false},
     [](NodeParams& params, ParamValue&& value) { params.model = std::get<std::string>(std::move(value)); }},
};

// NotFound passes only for optional parameters, so a text that lacks "model" is refused.
bool Succeeds(LookupResult result, const ParamDecl& decl) {
    return result == LookupResult::Found || result == LookupResult::NotNeededGlobally ||
           (result == LookupResult::NotFound && decl.optional);
}

// Reads every parameter for `node` into `params`; on failure the message.
bool ReadParameters(const ConfigString& config, std::int32_t node, NodeParams& params, std::string& failure) {
    for (const NodeParamRow& row : kNodeParamRows) {
        ParamValue value;
        const LookupResult result = config.Lookup(row.decl, node, value);
        if (!Succeeds(result, row.decl)) {
            failure = ParameterFailureText(row.decl.name, result);
            return false;
        }
        // Storing only on Found leaves a parameter that was not needed, or not given, at the value
        // copied from the global set.
        if (result == LookupResult::Found) {
            row.store(params, std::move(value));
        }
    }
    return true;
}

}  // namespace

bool ConfigParser::Parse(std::string_view text) {
    const ConfigString config(text);
    if (!config.IsValid()) {
        errorText_ = kUnknownFormat;
        return false;
    }

    // Built aside and swapped in, so that a refused text changes nothing.
    NodeParams global;
    // On failure errorText_ holds the message, while global_ and nodeSets_ keep the sets of the
    // last accepted text.
    if (!ReadParameters(config, kGlobalNode, global, errorText_)) {
        return false;
    }
    std::vector<NodeParams> nodeSets;
    nodeSets.reserve(static_cast<std::size_t>(config.NodeCount()));
    for (std::int32_t position = 0; position < config.NodeCount(); ++position) {
        NodeParams params = global;
        params.node = config.NodeAt(position);
        if (!ReadParameters(config, params.node, params, errorText_)) {
            return false;
        }
        nodeSets.push_back(std::move(params));
    }

    global_ = std::move(global);
    nodeSets_ = std::move(nodeSets);
    return true;
}

// A linear search where the first set with a matching node wins; a node with no stored set gets
// the global set.
const NodeParams& ConfigParser::GetNodeParams(std::int32_t node) const {
    for (const NodeParams& params : nodeSets_) {
        if (params.node == node) {
            return params;
        }
    }
    return global_;
}

}  // namespace tavo
