#pragma once
// One parameter set of the protocol: for the whole protocol or for a node.

#include <cstdint>
#include <string>

namespace tavo {

inline constexpr std::int32_t kGlobalNode = -1;

struct NodeParams {
    std::int32_t node = kGlobalNode;  // kGlobalNode for the protocol-wide set
    std::string model = "1";          // the panel's model family
};

}  // namespace tavo
