// The element handlers of every row of the shared catalogue, resolved once
// per library. A row is found by its address: the shared catalogue never
// changes, so each family's rows stay where they were built, and a request
// finds its record with a short search over the families.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "support/RarelyCalled.h"
#include "sysvars/Catalogue.h"
#include "sysvars/ElementHandler.h"

namespace tavo {

namespace {

// One family's rows and where their records start.
struct FamilyRows {
    const MemoryType* first;
    const MemoryType* end;
    std::size_t firstHandler;
};

struct SharedHandlers {
    std::vector<ElementHandler> handlers;  // in catalogue order
    std::vector<FamilyRows> families;      // by address
};

// Building the table and resolving a foreign memory type stay out of line,
// so that the lookup on every request does not set up their stack frames.
// The records' keys point into the shared rows' names, which live as long
// as the library.
TAVO_RARELY_CALLED const SharedHandlers& BuildSharedHandlers() {
    static const SharedHandlers shared = [] {
        SharedHandlers built;
        for (const ModelFamily& family : SharedCatalogue().Families()) {
            const MemoryType* rows = family.memoryTypes.data();
            built.families.push_back({rows, rows + family.memoryTypes.size(), built.handlers.size()});
            for (const MemoryType& row : family.memoryTypes) {
                built.handlers.push_back(ResolveElementHandler(row.name.c_str()));
            }
        }
        std::sort(built.families.begin(), built.families.end(), [](const FamilyRows& a, const FamilyRows& b) {
            return std::less<const MemoryType*>()(a.first, b.first);
        });
        return built;
    }();
    return shared;
}

// A memory type from elsewhere: its name lives as long as the request.
TAVO_RARELY_CALLED const ElementHandler& ResolveElsewhere(const MemoryType& memoryType, ElementHandler& resolved) {
    resolved = ResolveElementHandler(memoryType.name.c_str());
    return resolved;
}

}  // namespace

const ElementHandler& ElementHandlerFor(const MemoryType& memoryType, ElementHandler& resolved) {
    static const SharedHandlers& shared = BuildSharedHandlers();
    const std::less<const MemoryType*> before;
    // The last family that starts at or before the row.
    const auto after = std::upper_bound(
        shared.families.begin(), shared.families.end(), &memoryType,
        [&before](const MemoryType* row, const FamilyRows& family) { return before(row, family.first); });
    if (after != shared.families.begin()) {
        const FamilyRows& family = *(after - 1);
        if (before(&memoryType, family.end)) {
            return shared.handlers[family.firstHandler + static_cast<std::size_t>(&memoryType - family.first)];
        }
    }
    return ResolveElsewhere(memoryType, resolved);
}

}  // namespace tavo
