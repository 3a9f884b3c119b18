/*
 * Expands the catalogue's lines into one entry list per family. ExpandCatalogue walks
 * CatalogueLines in order and remembers the family set of the latest heading. AddRow spells out
 * each row's names, numbered ranges included, into every family whose bit is set in that set. Add
 * then drops a name the family already holds.
 */
#include "catalogue/CatalogueEntries.h"

#include <algorithm>
#include <cstddef>

namespace tavo::catalogue {

namespace {

// A linear search keeps the first row for a name that repeats within a family; later rows with
// that name are ignored.
void Add(FamilyEntries& family, std::string name, const Row& row) {
    const bool present = std::any_of(family.entries.begin(), family.entries.end(),
                                     [&name](const Entry& entry) { return entry.name == name; });
    if (!present) {
        family.entries.push_back(Entry{std::move(name), &row});
    }
}

// Adds one entry per name of the row to every family of the set.
void AddRow(std::vector<FamilyEntries>& families, FamilySet set, const Row& row) {
    auto add = [&](const std::string& name) {
        for (std::size_t index = 0; index < families.size(); ++index) {
            // Bit i of the set selects families[i], which ExpandCatalogue fills in kFamilyNames
            // order.
            if ((set >> index) & 1U) {
                Add(families[index], name, row);
            }
        }
    };
    ForEachPiece(row.names, [&](const NamePiece& piece) {
        if (!piece.isRange) {
            add(std::string(piece.prefix));
            return;
        }
        // The range is inclusive: prefix "A" with first 1 and last 3 gives A1, A2 and A3.
        for (std::int32_t number = piece.first; number <= piece.last; ++number) {
            add(std::string(piece.prefix) + std::to_string(number));
        }
    });
}

}  // namespace

std::vector<FamilyEntries> ExpandCatalogue() {
    std::vector<FamilyEntries> families(kFamilyNames.size());
    for (std::size_t index = 0; index < kFamilyNames.size(); ++index) {
        families[index].name = kFamilyNames[index];
    }
    FamilySet current = 0;
    for (const Line& line : CatalogueLines()) {
        if (line.isHeading) {
            current = line.heading.families;
        } else {
            AddRow(families, current, line.row);
        }
    }
    return families;
}

}  // namespace tavo::catalogue
