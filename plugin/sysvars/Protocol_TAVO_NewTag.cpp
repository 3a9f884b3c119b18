// Making Protocol_TAVO's tags from tag specifications.
#include "sysvars/Protocol_TAVO.h"

namespace tavo {

// No specification is accepted until the tag parser exists.
ITag* Protocol_TAVO::NewTag(const char* specification) {
    SetTagUriError(specification, "");
    return nullptr;
}

}  // namespace tavo
