// Element reads and writes of Protocol_TAVO through the device services.
#include "sysvars/Protocol_TAVO.h"

namespace tavo {

bool Protocol_TAVO::ReadElements(ITag* /*tag*/, std::int32_t /*index*/, void* /*buffer*/, std::int32_t /*count*/) {
    return Refuse({kErrorState, ""});
}

bool Protocol_TAVO::WriteElements(ITag* /*tag*/, std::int32_t /*index*/, const void* /*data*/,
                                  std::int32_t /*count*/) {
    return Refuse({kErrorState, ""});
}

}  // namespace tavo
