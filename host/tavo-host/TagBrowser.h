#pragma once
// The tag browser: the model families and, for one family, its memory types
// with what a tag may do with them. It reads the plug-in's catalogue table,
// compiled into this program from the same sources, because the protocol
// interface offers no way to list memory types.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tags/MemoryType.h"

namespace tavo::host {

inline constexpr const char* kUnknownModelFamily = "unknown model family: ";

// The family named exactly `model`, or null.
const ModelFamily* FindModelFamily(const std::string& model);

std::vector<std::string> ModelFamilyNames();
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
