// Making Protocol_TAVO's tags from tag specifications.
#include <new>

#include "config/NodeParams.h"
#include "hostlink/BoundaryHandle.h"
#include "sysvars/Protocol_TAVO.h"
#include "sysvars/Tag_TAVO.h"

namespace tavo {

namespace {

constexpr Refusal kCantAllocateTag{kErrorAllocation, "Can't allocate Tag"};

}  // namespace

// Tags take the model of the protocol as a whole; node models play no part.
// A refused text yields no tag, only the protocol's last error.
ITag* Protocol_TAVO::NewTag(const char* specification) {
    const char* text = specification != nullptr ? specification : "";
    try {
        BoundaryHandle<Tag_TAVO> tag(new Tag_TAVO(text));
        if (!tag->ParseSpecification(catalogue_, config_.GetNodeParams(kGlobalNode).model)) {
            SetTagUriError(tag->Specification(), tag->ErrorText().c_str());
            return nullptr;
        }
        return tag.release();
    } catch (const std::bad_alloc&) {
        // Nothing may be thrown across the boundary.
        Refuse(kCantAllocateTag);
        return nullptr;
    }
}

}  // namespace tavo
