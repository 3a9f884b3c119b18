// The element handlers of every memory type of the shared catalogue,
// resolved once per library, so that a request finds its rules by the
// memory type's address.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/RarelyCalled.h"
#include "sysvars/Catalogue.h"
#include "sysvars/ElementHandler.h"

namespace tavo {

namespace {

// Open addressing over a power-of-two table, at most half full: a lookup on
// every element request costs a multiplication and a probe or two, where a
// hash map's bucket index costs a division.
class HandlerTable {
public:
    HandlerTable() {
        std::size_t count = 0;
        for (const ModelFamily& family : SharedCatalogue().Families()) {
            count += family.memoryTypes.size();
        }
        std::size_t capacity = 16;
        int bits = 4;
        while (capacity < 2 * count) {
            capacity *= 2;
            ++bits;
        }
        slots_.resize(capacity);
        mask_ = capacity - 1;
        shift_ = 64 - bits;
        for (const ModelFamily& family : SharedCatalogue().Families()) {
            for (const MemoryType& memoryType : family.memoryTypes) {
                Slot& slot = slots_[Probe(&memoryType)];
                slot.key = &memoryType;
                slot.handler = ResolveElementHandler(memoryType.name.c_str());
            }
        }
    }

    const ElementHandler* Find(const MemoryType* key) const {
        const Slot& slot = slots_[Probe(key)];
        return slot.key == key ? &slot.handler : nullptr;
    }

private:
    struct Slot {
        const MemoryType* key = nullptr;
        ElementHandler handler;
    };

    // The slot holding `key`, or the empty one where it would go.
    std::size_t Probe(const MemoryType* key) const {
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(key);
        auto at = static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> shift_);
        while (slots_[at].key != nullptr && slots_[at].key != key) {
            at = (at + 1) & mask_;
        }
        return at;
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 0;
};

}  // namespace

namespace {

// Building the table and resolving a foreign memory type stay out of line,
// so that the lookup on every request does not set up their stack frames.
TAVO_RARELY_CALLED const HandlerTable& BuildSharedHandlers() {
    static const HandlerTable table;
    return table;
}

// A memory type from elsewhere (a catalogue of its own): its name lives as
// long as the request.
TAVO_RARELY_CALLED const ElementHandler& ResolveElsewhere(const MemoryType& memoryType, ElementHandler& resolved) {
    resolved = ResolveElementHandler(memoryType.name.c_str());
    return resolved;
}

}  // namespace

const ElementHandler& ElementHandlerFor(const MemoryType& memoryType, ElementHandler& resolved) {
    static const HandlerTable& table = BuildSharedHandlers();
    if (const ElementHandler* found = table.Find(&memoryType)) {
        return *found;
    }
    return ResolveElsewhere(memoryType, resolved);
}

}  // namespace tavo
