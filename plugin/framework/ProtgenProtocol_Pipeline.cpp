// The generic read/write pipeline: tag values to element requests and back.
#include "framework/ProtgenProtocol.h"

namespace tavo {

bool ProtgenProtocol::WriteTag(ITag* /*tag*/, const void* /*value*/) { return false; }
bool ProtgenProtocol::ReadRawBytes(ITag* /*tag*/, void* /*buffer*/, std::int32_t /*byteCount*/) { return false; }
bool ProtgenProtocol::WriteBlock(ITag* /*tag*/, const void* /*data*/, std::int32_t /*byteCount*/) { return false; }
bool ProtgenProtocol::ReadTags(ITag** /*tags*/, std::int32_t /*count*/, void* /*values*/) { return false; }
bool ProtgenProtocol::ReadTagsWithResults(ITag** /*tags*/, std::int32_t /*count*/, void* /*values*/,
                                          std::int32_t* /*results*/) {
    return false;
}
bool ProtgenProtocol::ReadBits(ITag* /*tag*/, void* /*buffer*/, std::int32_t /*bitCount*/) { return false; }
bool ProtgenProtocol::NeedsPreRead(ITag* /*tag*/) { return false; }
bool ProtgenProtocol::WriteBits(ITag* /*tag*/, const void* /*buffer*/, std::int32_t /*bitCount*/) { return false; }
bool ProtgenProtocol::ReadArrayItem(ITag* /*tag*/, std::int32_t /*item*/, void* /*value*/) { return false; }
bool ProtgenProtocol::WriteArrayItem(ITag* /*tag*/, std::int32_t /*item*/, const void* /*value*/) { return false; }

}  // namespace tavo
