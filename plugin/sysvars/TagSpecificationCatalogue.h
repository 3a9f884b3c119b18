/*
 * Adapts the protocol's shared Catalogue to the TagCatalogue interface that the tag parser takes,
 * passing both lookups through unchanged. It holds only a reference, so the Catalogue must outlive
 * the adapter.
 */
#pragma once
// The protocol's catalogue as the tag parser sees it.

#include <string>

#include "sysvars/Catalogue.h"
#include "tags/TagCatalogue.h"

namespace tavo {

class TagSpecificationCatalogue final : public TagCatalogue {
public:
    explicit TagSpecificationCatalogue(const Catalogue& catalogue) : catalogue_(catalogue) {}

    const ModelFamily* FindFamily(const std::string& model) const override { return catalogue_.FindFamily(model); }
    const MemoryType* FindModelMemoryType(const std::string& model, const std::string& name) const override {
        return catalogue_.FindModelMemoryType(model, name);
    }

private:
    const Catalogue& catalogue_;
};

}  // namespace tavo
