// ProtocolBase's answers about grouping and ordering tags.
#include "framework/ProtocolBase.h"
#include "tags/TagHelpers.h"

namespace tavo {

bool ProtocolBase::CanJoinGroup(ITag** group, std::int32_t count, ITag* candidate) {
    // The group always holds at least its first tag, also when count is 0.
    if (group == nullptr || !CanGroupTogether(group[0], candidate)) {
        return false;
    }
    if (count >= GetMaxGroupTags(candidate)) {
        return false;
    }
    std::int64_t bytes = candidate->StorageSize();
    for (std::int32_t i = 0; i < count; ++i) {
        bytes += group[i]->StorageSize();
    }
    return bytes <= GetMaxGroupBytes(candidate);
}

bool ProtocolBase::TagPrecedes(ITag* a, ITag* b) {
    return static_cast<std::uint32_t>(a->ByteOffset()) < static_cast<std::uint32_t>(b->ByteOffset());
}

bool ProtocolBase::FollowsDirectly(ITag* a, ITag* b) { return BitAddress(*a) == EndBitAddress(*b); }

}  // namespace tavo
