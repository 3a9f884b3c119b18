#include "sysvars/Catalogue.h"

#include <cstddef>
#include <string_view>

#include "sysvars/CatalogueRows.h"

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

const MemoryType* Catalogue::FindModelMemoryType(const std::string& model,
                                                 const std::string& name) const {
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

void AddToFamilies(std::vector<ModelFamily>& families, FamilySet set, const MemoryType& entry) {
    for (std::size_t index = 0; index < families.size(); ++index) {
        if ((set >> index) & 1U) {
            families[index].AddMemoryType(entry);
        }
    }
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

// Adds one entry per name of the row to every family of the set.
void AddRow(std::vector<ModelFamily>& families, FamilySet set, const Row& row) {
    MemoryType entry = EntryFromRow(row);
    auto add = [&](std::string name) {
        entry.name = std::move(name);
        entry.readFillsRequest = IsPlainMemory(entry.name);
        AddToFamilies(families, set, entry);
    };
    ForEachPiece(row.names, [&](const NamePiece& piece) {
        if (!piece.isRange) {
            add(std::string(piece.prefix));
            return;
        }
        for (std::int32_t number = piece.first; number <= piece.last; ++number) {
            add(std::string(piece.prefix) + std::to_string(number));
        }
    });
}

}  // namespace

Catalogue BuildCatalogue() {
    std::vector<ModelFamily> families(kFamilyNames.size());
    for (std::size_t index = 0; index < kFamilyNames.size(); ++index) {
        families[index].name = std::string(kFamilyNames[index]);
    }

    FamilySet current = 0;
    for (const Line& line : CatalogueLines()) {
        if (line.isHeading) {
            current = line.heading.families;
        } else {
            AddRow(families, current, line.row);
        }
    }

    // Every row of every family in catalogue order: the element rules are
    // resolved once into a table in this order (ElementHandlerTable.cpp).
    std::int32_t handlerIndex = 0;
    Catalogue catalogue;
    for (ModelFamily& family : families) {
        family.maxGroupTags = 0;
        family.maxGroupBytes = 0;
        for (MemoryType& entry : family.memoryTypes) {
            entry.handlerIndex = handlerIndex++;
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
