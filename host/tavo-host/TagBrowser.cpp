/*
 * Builds the host's view of every model and its memory types from the expanded catalogue rows, and
 * renders them as padded text tables or JSON. KnownModels builds the list once: each family in
 * catalogue order, then each model outside the families, which gets no memory types. Families is a
 * span over only the leading family entries, so listings show families alone while FindModelFamily
 * searches everything. FromRow converts each catalogue row into a MemoryType, turning the
 * natural-only marker into the natural type's single mask bit. Tables are drawn from a fixed array
 * of heading and cell-function pairs, and every cell is measured before any row is written.
 */
#include "TagBrowser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "TypedValue.h"
#include "boundary/DataTypeCodes.h"
#include "catalogue/CatalogueEntries.h"
#include "catalogue/ModelFacts.h"

namespace tavo::host {

namespace {

using catalogue::kNoLimit;
// A list of allowed types this long or longer is shown by what it leaves out.
constexpr std::size_t kShortAllowedList = 8;

// Walks kDataTypeRows in order and keeps the names whose mask bit is set when `wanted` is true, or
// clear when it is false, so the two calls in AllowedText split the rows between them.
std::vector<std::string> TypeNames(std::uint32_t mask, bool wanted) {
    std::vector<std::string> names;
    for (const DataTypeRow& row : kDataTypeRows) {
        if (((mask & row.maskBit) != 0) == wanted) {
            names.emplace_back(row.name);
        }
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

std::string AllowedText(const MemoryType& type) {
    const std::vector<std::string> allowed = TypeNames(type.allowedTypes, true);
    const std::vector<std::string> excluded = TypeNames(type.allowedTypes, false);
    // With the threshold 8, nine allowed names and two excluded ones give "all but A, B", and no
    // excluded names give "all". Seven allowed names are always listed in full, as is any list
    // where the excluded names are not fewer than the allowed ones.
    if (allowed.size() >= kShortAllowedList && excluded.size() < allowed.size()) {
        return excluded.empty() ? "all" : "all but " + Joined(excluded);
    }
    return Joined(allowed);
}

std::string AccessText(const MemoryType& type) {
    // writeOnly is tested first, so it decides the text if both flags were ever set.
    if (type.writeOnly) {
        return "write-only";
    }
    return type.readOnly ? "read-only" : "read/write";
}

// kNoLimit becomes "-", which the table's footer explains.
std::string LimitText(std::int32_t limit) { return limit == kNoLimit ? "-" : std::to_string(limit); }

std::string IndexText(const MemoryType& type) {
    return std::to_string(type.minIndex) + ".." + std::to_string(type.maxIndex);
}

// Columns of the memory-type table, the last one left unpadded.
struct Column {
    const char* heading;
    std::string (*cell)(const MemoryType&);
};

// The array's order is the column order of MemoryTypesTable, and Row leaves the last column
// unpadded. A new column must also change the array's size.
const std::array<Column, 7> kColumns = {{
    {"MEMORY TYPE", [](const MemoryType& t) { return t.name; }},
    {"NATURAL", [](const MemoryType& t) { return DataTypeName(t.naturalType); }},
    {"ACCESS", AccessText},
    {"INDEX", IndexText},
    {"READ MAX", [](const MemoryType& t) { return LimitText(t.maxReadElements); }},
    {"WRITE MAX", [](const MemoryType& t) { return LimitText(t.maxWriteElements); }},
    {"ALLOWED TYPES", AllowedText},
}};

// Pads each cell except the last to its column's width plus two spaces: width 11 with cell "D"
// gives 12 spaces. widths[i] must be at least the cell's length, because the size_t subtraction
// would wrap otherwise; MemoryTypesTable ensures this by measuring every cell first.
std::string Row(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += cells[i];
        if (i + 1 < cells.size()) {
            line += std::string(widths[i] - cells[i].size() + 2, ' ');
        }
    }
    return line + "\n";
}

// entry.row must point to a row. kNaturalOnly is replaced by the mask bit of
// kDataTypeRows[naturalType - 1], which relies on codes starting at 1 and indexing the rows in
// order. An access other than ReadOnly or WriteOnly leaves both flags false, which reads as
// read/write.
MemoryType FromRow(const catalogue::Entry& entry) {
    const catalogue::Row& row = *entry.row;
    return MemoryType{
        entry.name,
        row.naturalType,
        row.allowedTypes == catalogue::kNaturalOnly ? kDataTypeRows[row.naturalType - 1].maskBit : row.allowedTypes,
        row.access == catalogue::Access::ReadOnly,
        row.access == catalogue::Access::WriteOnly,
        row.minIndex,
        row.maxIndex,
        row.maxReadElements,
        row.maxWriteElements};
}

// The families, then the models outside them, built once. A model outside
// the families has no memory types: the protocol looks tags up in the family
// named exactly like the model.
const std::vector<ModelFamily>& KnownModels() {
    // A function-local static, initialised once even under concurrent first calls. The pointers
    // that FindModelFamily and FindMemoryType return point into it and stay valid for the life of
    // the program.
    static const std::vector<ModelFamily> models = [] {
        std::vector<ModelFamily> built;
        for (const catalogue::FamilyEntries& expanded : catalogue::ExpandCatalogue()) {
            ModelFamily family{std::string(expanded.name), {}};
            for (const catalogue::Entry& entry : expanded.entries) {
                family.memoryTypes.push_back(FromRow(entry));
            }
            built.push_back(std::move(family));
        }
        for (std::string_view outside : catalogue::kModelsOutsideFamilies) {
            built.push_back(ModelFamily{std::string(outside), {}});
        }
        return built;
    }();
    return models;
}

// first() relies on ExpandCatalogue yielding the kFamilyNames families ahead of the outside
// models, at least that many of them.
std::span<const ModelFamily> Families() { return std::span(KnownModels()).first(catalogue::kFamilyNames.size()); }

}  // namespace

// Linear search with exact, case-sensitive comparison; the first match wins.
const MemoryType* ModelFamily::FindMemoryType(const std::string& wanted) const {
    const auto found = std::find_if(memoryTypes.begin(), memoryTypes.end(),
                                    [&wanted](const MemoryType& type) { return type.name == wanted; });
    return found != memoryTypes.end() ? &*found : nullptr;
}

// Searches the outside models too, so such a model yields a family with no memory types, not null.
const ModelFamily* FindModelFamily(const std::string& model) {
    const auto& models = KnownModels();
    const auto found = std::find_if(models.begin(), models.end(),
                                    [&model](const ModelFamily& family) { return family.name == model; });
    return found != models.end() ? &*found : nullptr;
}

// Families only; KnownModelNames adds the outside models.
std::vector<std::string> ModelFamilyNames() {
    std::vector<std::string> names;
    for (const ModelFamily& family : Families()) {
        names.push_back(family.name);
    }
    return names;
}

std::vector<std::string> KnownModelNames() {
    std::vector<std::string> names;
    for (const ModelFamily& family : KnownModels()) {
        names.push_back(family.name);
    }
    return names;
}

std::vector<std::string> AllowedTypeNames(const MemoryType& type) { return TypeNames(type.allowedTypes, true); }

std::string ModelFamiliesTable() {
    // snprintf truncates any line longer than the 64-byte buffer. Names are left-aligned in 12
    // characters.
    char line[64];
    std::snprintf(line, sizeof line, "%-12s%s\n", "MODEL", "MEMORY TYPES");
    std::string table = line;
    for (const ModelFamily& family : Families()) {
        std::snprintf(line, sizeof line, "%-12s%zu\n", family.name.c_str(), family.memoryTypes.size());
        table += line;
    }
    return table;
}

nlohmann::ordered_json ModelFamiliesJson() {
    nlohmann::ordered_json families = nlohmann::ordered_json::array();
    for (const ModelFamily& family : Families()) {
        families.push_back({{"name", family.name}, {"memoryTypes", family.memoryTypes.size()}});
    }
    return families;
}

// Each width starts at its heading's length and grows to the widest cell in the column.
std::string MemoryTypesTable(const ModelFamily& family) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::size_t> widths;
    std::vector<std::string> headings;
    for (const Column& column : kColumns) {
        headings.emplace_back(column.heading);
        widths.push_back(headings.back().size());
    }
    for (const MemoryType& type : family.memoryTypes) {
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            cells.push_back(kColumns[i].cell(type));
            widths[i] = std::max(widths[i], cells.back().size());
        }
        rows.push_back(std::move(cells));
    }
    std::string table = Row(headings, widths);
    for (const auto& cells : rows) {
        table += Row(cells, widths);
    }
    return table + "(" + std::to_string(family.memoryTypes.size()) +
           " memory types; READ/WRITE MAX: most elements per device request, - for no limit)\n";
}

// Unlike the table, the JSON gives the raw limit values (kNoLimit as it is) and always the full
// list of allowed types, never "all but".
nlohmann::ordered_json MemoryTypesJson(const ModelFamily& family) {
    nlohmann::ordered_json types = nlohmann::ordered_json::array();
    for (const MemoryType& t : family.memoryTypes) {
        types.push_back({{"name", t.name},
                         {"naturalType", DataTypeName(t.naturalType)},
                         {"allowedTypes", TypeNames(t.allowedTypes, true)},
                         {"minIndex", t.minIndex},
                         {"maxIndex", t.maxIndex},
                         {"readOnly", t.readOnly},
                         {"writeOnly", t.writeOnly},
                         {"maxReadElements", t.maxReadElements},
                         {"maxWriteElements", t.maxWriteElements}});
    }
    return types;
}

}  // namespace tavo::host
