// The element handlers of every row of the shared catalogue, resolved once
// per library and kept at the row's handlerIndex, so that a request finds
// its rules with one index.
#include <cstddef>
#include <vector>

#include "support/RarelyCalled.h"
#include "sysvars/Catalogue.h"
#include "sysvars/ElementHandler.h"

namespace tavo {

namespace {

// Building the table and resolving a foreign memory type stay out of line,
// so that the lookup on every request does not set up their stack frames.
// The records' keys point into the shared rows' names, which live as long
// as the library.
TAVO_RARELY_CALLED const std::vector<ElementHandler>& BuildSharedHandlers() {
    static const std::vector<ElementHandler> handlers = [] {
        std::vector<ElementHandler> built;
        for (const ModelFamily& family : SharedCatalogue().Families()) {
            for (const MemoryType& row : family.memoryTypes) {
                const auto index = static_cast<std::size_t>(row.handlerIndex);
                if (index >= built.size()) {
                    built.resize(index + 1);
                }
                built[index] = ResolveElementHandler(row.name.c_str());
            }
        }
        return built;
    }();
    return handlers;
}

// A memory type from elsewhere: its name lives as long as the request.
TAVO_RARELY_CALLED const ElementHandler& ResolveElsewhere(const MemoryType& memoryType, ElementHandler& resolved) {
    resolved = ResolveElementHandler(memoryType.name.c_str());
    return resolved;
}

}  // namespace

const ElementHandler& ElementHandlerFor(const MemoryType& memoryType, ElementHandler& resolved) {
    static const std::vector<ElementHandler>& handlers = BuildSharedHandlers();
    // -1 converts to an index beyond every table.
    const auto index = static_cast<std::size_t>(memoryType.handlerIndex);
    if (index < handlers.size()) {
        return handlers[index];
    }
    return ResolveElsewhere(memoryType, resolved);
}

}  // namespace tavo
