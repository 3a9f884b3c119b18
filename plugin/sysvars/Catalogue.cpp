/*
 * Builds the model families and their memory types once from the expanded catalogue rows. It
 * serves lookups by family name and memory-type name. SharedCatalogue builds the one instance on
 * first use, and every caller reads that same constant object. Lookups search the families in
 * insertion order.
 */
#include "sysvars/Catalogue.h"

#include <cstddef>
#include <utility>

#include "catalogue/CatalogueEntries.h"
#include "sysvars/ElementHandler.h"
#include "tags/DataTypes.h"

namespace tavo {

// The family is copied into the vector.
void Catalogue::AddFamily(const ModelFamily& family) { families_.push_back(family); }

const ModelFamily* Catalogue::FindExactFamily(const std::string& model) const {
    for (const ModelFamily& family : families_) {
        if (family.name == model) {
            return &family;
        }
    }
    return nullptr;
}

// An unknown model falls back to the first family added; the result is null only when no family
// exists.
const ModelFamily* Catalogue::FindFamily(const std::string& model) const {
    if (const ModelFamily* family = FindExactFamily(model)) {
        return family;
    }
    return families_.empty() ? nullptr : &families_.front();
}

// Unlike FindFamily, an unknown model gives null here with no fallback.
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
    // kNaturalOnly stands for a mask of the natural type alone; any other value is taken as the
    // mask itself.
    entry.allowedTypes = row.allowedTypes == kNaturalOnly ? TypeMask(row.naturalType) : row.allowedTypes;
    entry.readOnly = row.access == Access::ReadOnly;
    entry.writeOnly = row.access == Access::WriteOnly;
    entry.minIndex = row.minIndex;
    entry.maxIndex = row.maxIndex;
    entry.maxReadElements = row.maxReadElements;
    entry.maxWriteElements = row.maxWriteElements;
    return entry;
}

}  // namespace

Catalogue BuildCatalogue() {
    Catalogue catalogue;
    for (const FamilyEntries& expanded : ExpandCatalogue()) {
        ModelFamily family;
        family.name = std::string(expanded.name);
        // No family built here sets a group limit; both stay 0.
        family.maxGroupTags = 0;
        family.maxGroupBytes = 0;
        for (const Entry& expandedEntry : expanded.entries) {
            // The row decides type, access, index range and element limits. The expanded entry
            // supplies only the name.
            MemoryType entry = EntryFromRow(*expandedEntry.row);
            entry.name = expandedEntry.name;
            entry.readFillsRequest = IsPlainMemory(entry.name);
            family.memoryTypes.push_back(std::move(entry));
        }
        catalogue.AddFamily(family);
    }
    return catalogue;
}

const Catalogue& SharedCatalogue() {
    // A function-local static is initialized once, and C++ makes that initialization thread-safe,
    // so concurrent first callers share one build.
    static const Catalogue shared = BuildCatalogue();
    return shared;
}

}  // namespace tavo
