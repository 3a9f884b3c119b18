#pragma once
// The memory-type catalogue: every model family with the memory types its
// panels offer. It is built once from the fixed table and never changes
// afterwards, so all protocol objects share one instance read-only, and
// tags may keep pointers to its families and entries.

#include <string>
#include <vector>

#include "tags/MemoryType.h"
#include "tags/TagCatalogue.h"

namespace tavo {

class Catalogue final : public TagCatalogue {
public:
    // Appends a copy; no duplicate check.
    void AddFamily(const ModelFamily& family);

    // The family named exactly `model`; when none is, the first family.
    // Null only when the catalogue is empty.
    const ModelFamily* FindFamily(const std::string& model) const override;

    // The entry `name` in the family named exactly `model`; null when no
    // family has that name (no fallback) or the family lacks the entry.
    const MemoryType* FindModelMemoryType(const std::string& model, const std::string& name) const override;

    const std::vector<ModelFamily>& Families() const { return families_; }

private:
    const ModelFamily* FindExactFamily(const std::string& model) const;

    std::vector<ModelFamily> families_;
};

// Builds a fresh catalogue from the table of rows.
Catalogue BuildCatalogue();

// The catalogue shared by every protocol object, built on first use.
const Catalogue& SharedCatalogue();

}  // namespace tavo
