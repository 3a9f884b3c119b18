/*
 * Counts an array tag's elements as its size divided by its element size, and counts every other
 * tag as one.
 */
#include "tags/TagHelpers.h"

namespace tavo {

std::int32_t ElementCount(const ITag& tag) {
    const std::int32_t elementType = tag.ElementType();
    if (elementType == 0 || TypeSize(elementType) == 0) {
        return 1;
    }
    return tag.Size() / TypeSize(elementType);
}

}  // namespace tavo
