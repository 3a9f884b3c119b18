// Feeds arbitrary configuration texts to the configuration parser: the first
// byte splits the input into two texts parsed one after the other, so that
// re-configuration is exercised too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "config/ConfigParser.h"
#include "config/ConfigString.h"

namespace {

// What a successful parse must leave behind.
void CheckParsed(const tavo::ConfigParser& parser) {
    for (const tavo::NodeParams& params : parser.NodeSets()) {
        fuzz::Check(params.node >= 0);
        fuzz::Check(&parser.GetNodeParams(params.node) == &params);
    }
    fuzz::Check(parser.GetNodeParams(tavo::kGlobalNode).node == tavo::kGlobalNode);
}

void ParseOnce(tavo::ConfigParser& parser, std::string_view text) {
    const std::string before = parser.GetNodeParams(tavo::kGlobalNode).model;
    const std::size_t nodesBefore = parser.NodeSets().size();
    if (parser.Parse(text)) {
        CheckParsed(parser);
    } else {
        // A refused text changes nothing but the error text.
        fuzz::Check(!parser.ErrorText().empty());
        fuzz::Check(parser.GetNodeParams(tavo::kGlobalNode).model == before);
        fuzz::Check(parser.NodeSets().size() == nodesBefore);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = data[0] % (input.size() + 1);

    tavo::ConfigParser parser;
    ParseOnce(parser, input.substr(0, split));
    ParseOnce(parser, input.substr(split));

    const tavo::ConfigString config(input);
    for (std::int32_t position = 0; position < config.NodeCount(); ++position) {
        tavo::ParamValue value;
        const tavo::ParamDecl decl{"model", tavo::ParamKind::Number, false, false, false};
        config.Lookup(decl, config.NodeAt(position), value);
    }
    return 0;
}
