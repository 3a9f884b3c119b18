#pragma once
// The tag browser: the model families and, for one family, its memory types
// with what a tag may do with them. The protocol interface offers no way to
// list memory types, so it reads the catalogue's rows (plugin/catalogue, the
// data the plug-in is built from); LibraryDescription.h tells when the loaded
// library is of another protocol or version.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavo::host {

// A memory type as a tag sees it.
struct MemoryType {
    std::string name;
    std::int32_t naturalType = 0;    // data-type code of one item
    std::uint32_t allowedTypes = 0;  // bit (code - 1) set: code allowed
    bool readOnly = false;
    bool writeOnly = false;
    std::int32_t minIndex = 0;
    std::int32_t maxIndex = 0;
    std::int32_t maxReadElements = 0;
    std::int32_t maxWriteElements = 0;
};

struct ModelFamily {
    std::string name;
    std::vector<MemoryType> memoryTypes;

    // The entry named exactly `name`, or null.
    const MemoryType* FindMemoryType(const std::string& name) const;
};

inline constexpr const char* kUnknownModelFamily = "unknown model family: ";

// The family named exactly `model`, or null. A model outside the families
// that the protocol knows (catalogue/ModelFacts.h) is an empty family.
const ModelFamily* FindModelFamily(const std::string& model);

std::vector<std::string> ModelFamilyNames();
// The families' names, then the models outside the families.
std::vector<std::string> KnownModelNames();
// The data types a tag of the memory type may use.
std::vector<std::string> AllowedTypeNames(const MemoryType& type);

// One line per family with its count of memory types.
std::string ModelFamiliesTable();
// [{"name": ..., "memoryTypes": count}, ...]
nlohmann::ordered_json ModelFamiliesJson();

// One line per memory type: natural type, access, index range, element
// limits and allowed types.
std::string MemoryTypesTable(const ModelFamily& family);
// [{"name": ..., "naturalType": ..., "allowedTypes": [...], ...}, ...]
nlohmann::ordered_json MemoryTypesJson(const ModelFamily& family);

}  // namespace tavo::host
