// The element handlers of every memory type of the shared catalogue,
// resolved once per library, so that a request finds its rules by the
// memory type's address.
#include <unordered_map>

#include "sysvars/Catalogue.h"
#include "sysvars/ElementHandler.h"

namespace tavo {

namespace {

using HandlerTable = std::unordered_map<const MemoryType*, ElementHandler>;

HandlerTable BuildHandlerTable() {
    HandlerTable table;
    for (const ModelFamily& family : SharedCatalogue().Families()) {
        for (const MemoryType& memoryType : family.memoryTypes) {
            table.emplace(&memoryType, ResolveElementHandler(memoryType.name.c_str()));
        }
    }
    return table;
}

}  // namespace

ElementHandler ElementHandlerFor(const MemoryType& memoryType) {
    static const HandlerTable table = BuildHandlerTable();
    if (auto found = table.find(&memoryType); found != table.end()) {
        return found->second;
    }
    // A memory type from elsewhere (a catalogue of its own): its name lives
    // as long as the request.
    return ResolveElementHandler(memoryType.name.c_str());
}

}  // namespace tavo
