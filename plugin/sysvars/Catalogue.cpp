#include "sysvars/Catalogue.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "catalogue/CatalogueEntries.h"
#include "tags/DataTypes.h"

namespace tavo {

void Catalogue::AddFamily(const ModelFamily& family) { families_.push_back(family); }

const ModelFamily* Catalogue::FindExactFamily(const std::string& model) const {
    for (const ModelFamily& family : families_) {
        if (family.name == model) {
            return &family;
        }
    }
    return nullptr;
}

const ModelFamily* Catalogue::FindFamily(const std::string& model) const {
    if (const ModelFamily* family = FindExactFamily(model)) {
        return family;
    }
    return families_.empty() ? nullptr : &families_.front();
}

const MemoryType* Catalogue::FindModelMemoryType(const std::string& model, const std::string& name) const {
    const ModelFamily* family = FindExactFamily(model);
    return family == nullptr ? nullptr : family->FindMemoryType(name);
}

namespace {

using namespace catalogue;

// What every row starts from before it sets its own values.
MemoryType RowTemplate() {
    MemoryType entry;
    entry.naturalType = kTypeByte;
    entry.allowedTypes = TypeMask(kTypeBoolean);
    entry.readOnly = true;
    entry.maxReadElements = kNoLimit;
    entry.maxWriteElements = kNoLimit;
    entry.minIndex = 0;
    entry.maxIndex = 0;
    return entry;
}

MemoryType EntryFromRow(const Row& row) {
    MemoryType entry = RowTemplate();
    entry.naturalType = row.naturalType;
    entry.allowedTypes = row.allowedTypes == kNaturalOnly ? TypeMask(row.naturalType) : row.allowedTypes;
    entry.readOnly = row.access == Access::ReadOnly;
    entry.writeOnly = row.access == Access::WriteOnly;
    entry.minIndex = row.minIndex;
    entry.maxIndex = row.maxIndex;
    entry.maxReadElements = row.maxReadElements;
    entry.maxWriteElements = row.maxWriteElements;
    return entry;
}

// The memory types read from a plain device memory by index and count
// (retentive memory, the NFC tag's memory): the device writes every byte a
// successful read asks for. Names, or name prefixes ending in '*'.
constexpr std::string_view kPlainMemories[] = {"RET_MEM", "NFC*"};

bool IsPlainMemory(std::string_view name) {
    for (std::string_view memory : kPlainMemories) {
        const bool prefix = memory.back() == '*';
        if (prefix ? name.substr(0, memory.size() - 1) == memory.substr(0, memory.size() - 1) : name == memory) {
            return true;
        }
    }
    return false;
}

}  // namespace

Catalogue BuildCatalogue() {
    // Every row of every family in catalogue order: the element rules are
    // resolved once into a table in this order (ElementHandlerTable.cpp).
    std::int32_t handlerIndex = 0;
    Catalogue catalogue;
    for (const FamilyEntries& expanded : ExpandCatalogue()) {
        ModelFamily family;
        family.name = std::string(expanded.name);
        family.maxGroupTags = 0;
        family.maxGroupBytes = 0;
        for (const Entry& expandedEntry : expanded.entries) {
            MemoryType entry = EntryFromRow(*expandedEntry.row);
            entry.name = expandedEntry.name;
            entry.readFillsRequest = IsPlainMemory(entry.name);
            entry.handlerIndex = handlerIndex++;
            family.memoryTypes.push_back(std::move(entry));
        }
        catalogue.AddFamily(family);
    }
    return catalogue;
}

const Catalogue& SharedCatalogue() {
    static const Catalogue shared = BuildCatalogue();
    return shared;
}

}  // namespace tavo
