#pragma once
// The catalogue's lines expanded into each family's memory types, in
// catalogue order, each with the row that defines it. The system-variables
// protocol builds its memory types from this, and hosts list it.

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/CatalogueRows.h"

namespace tavo::catalogue {

struct Entry {
    std::string name;
    const Row* row = nullptr;
};

struct FamilyEntries {
    std::string_view name;
    std::vector<Entry> entries;  // a name met twice keeps its first row
};

// Every family of kFamilyNames, in that order.
std::vector<FamilyEntries> ExpandCatalogue();

}  // namespace tavo::catalogue
