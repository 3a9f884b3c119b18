#pragma once
// The two catalogue look-ups that making a tag needs, so that tags can be
// parsed without knowing how a protocol stores its catalogue.

#include <string>

#include "tags/MemoryType.h"

namespace tavo {

class TagCatalogue {
public:
    // The family of this model name, or a fallback family; null only when
    // there is no family at all.
    virtual const ModelFamily* FindFamily(const std::string& model) const = 0;
    // The memory type of this name in the family named exactly `model`;
    // null when there is none (no fallback).
    virtual const MemoryType* FindModelMemoryType(const std::string& model, const std::string& name) const = 0;

protected:
    ~TagCatalogue() = default;
};

}  // namespace tavo
