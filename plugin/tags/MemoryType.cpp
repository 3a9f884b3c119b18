/*
 * Keeps a model family's memory types in a vector, unique by name, and searches it linearly by
 * exact name.
 */
#include "tags/MemoryType.h"

namespace tavo {

bool ModelFamily::AddMemoryType(const MemoryType& entry) {
    if (FindMemoryType(entry.name) != nullptr) {
        return false;
    }
    // This may reallocate, which moves every entry found before.
    memoryTypes.push_back(entry);
    return true;
}

const MemoryType* ModelFamily::FindMemoryType(const std::string& name) const {
    for (const MemoryType& entry : memoryTypes) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace tavo
