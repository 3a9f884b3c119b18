// Grouping rules and element limits of the generic protocol.
#include "framework/ProtgenProtocol.h"

namespace tavo {

bool ProtgenProtocol::CanShareRequest(ITag* /*first*/, ITag* /*other*/, bool /*write*/) { return false; }
std::int32_t ProtgenProtocol::GetMaxGroupTags(ITag* /*tag*/) { return 0; }
std::int32_t ProtgenProtocol::GetMaxGroupBytes(ITag* /*tag*/) { return 0; }
bool ProtgenProtocol::CanGroupTogether(ITag* /*a*/, ITag* /*b*/) { return false; }
bool ProtgenProtocol::CanJoinGroup(ITag** /*group*/, std::int32_t /*count*/, ITag* /*candidate*/) { return false; }
std::int32_t ProtgenProtocol::GetTagGroup(ITag* /*tag*/) { return -1; }
bool ProtgenProtocol::UsesBitReads(ITag* /*tag*/) { return false; }
bool ProtgenProtocol::TagPrecedes(ITag* /*a*/, ITag* /*b*/) { return false; }
bool ProtgenProtocol::UsesBitWrites(ITag* /*tag*/) { return false; }
std::int32_t ProtgenProtocol::GetMaxElementsPerRequest(ITag* /*tag*/, bool /*write*/) { return 0; }
std::int32_t ProtgenProtocol::GetMaxBitsPerRequest(ITag* /*tag*/, bool /*write*/) { return 0; }

}  // namespace tavo
