#include "sysvars/Tag_TAVO.h"

#include <utility>

#include "hostlink/DestroyObject.h"

namespace tavo {

Tag_TAVO::Tag_TAVO(std::string specification) : PlannedTag(std::move(specification)) {}

void* Tag_TAVO::Destroy(unsigned flags) { return DestroyObject(this, flags); }

// Null when memory runs out: nothing is thrown across the boundary.
ITag* Tag_TAVO::Clone() {
    try {
        return new Tag_TAVO(*this);
    } catch (...) {
        return nullptr;
    }
}

bool Tag_TAVO::Fail(const std::string& text) {
    SetErrorText(text);
    return false;
}

}  // namespace tavo
