/*
 * Keeps the list and the map in step. Each listed tag has one map entry pointing at its list node,
 * so Remove erases the node without a search.
 */
#include "framework/TagList.h"

#include "boundary/IInterface.h"

namespace tavo {

void TagList::Add(ITag* tag) {
    order_.push_back(tag);
    try {
        places_.emplace(tag, std::prev(order_.end()));
    } catch (...) {
        // The append is undone before rethrowing, so neither container keeps a half-added tag.
        order_.pop_back();
        throw;
    }
}

bool TagList::Remove(ITag* tag) noexcept {
    const auto place = places_.find(tag);
    if (place == places_.end()) {
        return false;
    }
    order_.erase(place->second);
    places_.erase(place);
    return true;
}

void TagList::DestroyAll() noexcept {
    for (ITag* tag : order_) {
        tag->Destroy(kDestroyFree);
    }
    order_.clear();
    places_.clear();
}

}  // namespace tavo
