// ProtocolBase's versions of the read path, the grouping answers and the
// array-item operations.
#include "framework/ProtocolBase.h"

namespace tavo {

bool ProtocolBase::ReadTag(ITag* /*tag*/, void* /*value*/) { return false; }

bool ProtocolBase::CanJoinGroup(ITag** /*group*/, std::int32_t /*count*/, ITag* /*candidate*/) { return false; }

bool ProtocolBase::TagPrecedes(ITag* a, ITag* b) {
    return static_cast<std::uint32_t>(a->ByteOffset()) < static_cast<std::uint32_t>(b->ByteOffset());
}

bool ProtocolBase::FollowsDirectly(ITag* /*a*/, ITag* /*b*/) { return false; }

bool ProtocolBase::ReadArrayItem(ITag* tag, std::int32_t item, void* value) {
    return ReadArrayItemWhole(tag, item, value);
}

bool ProtocolBase::WriteArrayItem(ITag* tag, std::int32_t item, const void* value) {
    return WriteArrayItemWhole(tag, item, value);
}

bool ProtocolBase::ReadArrayItemWhole(ITag* /*tag*/, std::int32_t /*item*/, void* /*value*/) { return false; }

bool ProtocolBase::WriteArrayItemWhole(ITag* /*tag*/, std::int32_t /*item*/, const void* /*value*/) {
    return false;
}

}  // namespace tavo
