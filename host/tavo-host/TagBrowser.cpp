#include "TagBrowser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sysvars/Catalogue.h"
#include "tags/DataTypes.h"

namespace tavo::host {

namespace {

// The element limit that means "no practical limit".
constexpr std::int32_t kNoLimit = 16777215;
// A list of allowed types this long or longer is shown by what it leaves out.
constexpr std::size_t kShortAllowedList = 8;

std::string TypeName(std::int32_t code) {
    const DataTypeRow* row = FindDataTypeByCode(code);
    return row != nullptr ? row->name : "code " + std::to_string(code);
}

std::vector<std::string> TypeNames(std::uint32_t mask, bool wanted) {
    std::vector<std::string> names;
    for (const DataTypeRow& row : DataTypeTable()) {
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
    if (allowed.size() >= kShortAllowedList && excluded.size() < allowed.size()) {
        return excluded.empty() ? "all" : "all but " + Joined(excluded);
    }
    return Joined(allowed);
}

std::string AccessText(const MemoryType& type) {
    if (type.writeOnly) {
        return "write-only";
    }
    return type.readOnly ? "read-only" : "read/write";
}

std::string LimitText(std::int32_t limit) { return limit == kNoLimit ? "-" : std::to_string(limit); }

std::string IndexText(const MemoryType& type) {
    return std::to_string(type.minIndex) + ".." + std::to_string(type.maxIndex);
}

std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string JsonStrings(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (const std::string& text : texts) {
        list += (list.size() > 1 ? ", " : "") + JsonString(text);
    }
    return list + "]";
}

const char* JsonBool(bool value) { return value ? "true" : "false"; }

// Columns of the memory-type table, the last one left unpadded.
struct Column {
    const char* heading;
    std::string (*cell)(const MemoryType&);
};

const std::array<Column, 7> kColumns = {{
    {"MEMORY TYPE", [](const MemoryType& t) { return t.name; }},
    {"NATURAL", [](const MemoryType& t) { return TypeName(t.naturalType); }},
    {"ACCESS", AccessText},
    {"INDEX", IndexText},
    {"READ MAX", [](const MemoryType& t) { return LimitText(t.maxReadElements); }},
    {"WRITE MAX", [](const MemoryType& t) { return LimitText(t.maxWriteElements); }},
    {"ALLOWED TYPES", AllowedText},
}};

void PrintRow(std::FILE* out, const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += cells[i];
        if (i + 1 < cells.size()) {
            line += std::string(widths[i] - cells[i].size() + 2, ' ');
        }
    }
    std::fprintf(out, "%s\n", line.c_str());
}

}  // namespace

const ModelFamily* FindModelFamily(const std::string& model) {
    const auto& families = SharedCatalogue().Families();
    const auto found = std::find_if(families.begin(), families.end(),
                                    [&model](const ModelFamily& family) { return family.name == model; });
    return found != families.end() ? &*found : nullptr;
}

void PrintModelFamilies(std::FILE* out, bool json) {
    const auto& families = SharedCatalogue().Families();
    if (json) {
        std::fprintf(out, "[\n");
        for (std::size_t i = 0; i < families.size(); ++i) {
            std::fprintf(out, "  {\"name\": %s, \"memoryTypes\": %zu}%s\n", JsonString(families[i].name).c_str(),
                         families[i].memoryTypes.size(), i + 1 < families.size() ? "," : "");
        }
        std::fprintf(out, "]\n");
        return;
    }
    std::fprintf(out, "%-12s%s\n", "MODEL", "MEMORY TYPES");
    for (const ModelFamily& family : families) {
        std::fprintf(out, "%-12s%zu\n", family.name.c_str(), family.memoryTypes.size());
    }
}

void PrintMemoryTypes(std::FILE* out, const ModelFamily& family, bool json) {
    if (json) {
        std::fprintf(out, "{\"model\": %s, \"memoryTypes\": [\n", JsonString(family.name).c_str());
        for (std::size_t i = 0; i < family.memoryTypes.size(); ++i) {
            const MemoryType& t = family.memoryTypes[i];
            std::fprintf(out,
                         "  {\"name\": %s, \"naturalType\": %s, \"allowedTypes\": %s, \"minIndex\": %d, "
                         "\"maxIndex\": %d, \"readOnly\": %s, \"writeOnly\": %s, \"maxReadElements\": %d, "
                         "\"maxWriteElements\": %d}%s\n",
                         JsonString(t.name).c_str(), JsonString(TypeName(t.naturalType)).c_str(),
                         JsonStrings(TypeNames(t.allowedTypes, true)).c_str(), static_cast<int>(t.minIndex),
                         static_cast<int>(t.maxIndex), JsonBool(t.readOnly), JsonBool(t.writeOnly),
                         static_cast<int>(t.maxReadElements), static_cast<int>(t.maxWriteElements),
                         i + 1 < family.memoryTypes.size() ? "," : "");
        }
        std::fprintf(out, "]}\n");
        return;
    }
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
    PrintRow(out, headings, widths);
    for (const auto& cells : rows) {
        PrintRow(out, cells, widths);
    }
    std::fprintf(out, "(%zu memory types; READ/WRITE MAX: most elements per device request, - for no limit)\n",
                 family.memoryTypes.size());
}

}  // namespace tavo::host
