#pragma once
// The tags a protocol owns, in creation order, with each tag's place in the
// list indexed by its address: a runtime with a large tag database deletes
// tags on every screen change, so adding and removing one tag costs the
// same however many tags are listed.

#include <list>
#include <unordered_map>

#include "boundary/ITag.h"

namespace tavo {

class TagList {
public:
    // Appends a tag that is not listed yet. On an allocation failure it
    // throws and the list is as it was.
    void Add(ITag* tag);
    // Takes the tag out of the list; false when it was not listed.
    bool Remove(ITag* tag) noexcept;
    // Destroys every listed tag and empties the list.
    void DestroyAll() noexcept;

    const std::list<ITag*>& InOrder() const { return order_; }

private:
    std::list<ITag*> order_;
    std::unordered_map<ITag*, std::list<ITag*>::iterator> places_;
};

}  // namespace tavo
