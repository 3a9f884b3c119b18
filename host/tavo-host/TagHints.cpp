#include "TagHints.h"

#include <algorithm>
#include <vector>

#include "TagBrowser.h"
#include "TypedValue.h"

namespace tavo::host {

namespace {

constexpr std::string_view kCannotAccessMemoryType = "Can't access memory type";
constexpr std::string_view kNotAllowedType = "not allowed icom type";
constexpr std::string_view kDataTypeUnknown = ": data type unknown";
constexpr std::int32_t kLastTypeCode = 27;
// The count shown in the example of a type that needs one.
constexpr const char* kExampleCount = "16";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string_view Field(std::string_view uri, std::size_t index) {
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t at = uri.find('?');
        if (at == std::string_view::npos) {
            return {};
        }
        uri.remove_prefix(at + 1);
    }
    return Trimmed(uri.substr(0, uri.find('?')));
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

const MemoryType* FindMemoryType(const std::string& model, std::string_view name) {
    const ModelFamily* family = FindModelFamily(model);
    if (family == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(family->memoryTypes.begin(), family->memoryTypes.end(),
                                    [name](const MemoryType& type) { return type.name == name; });
    return found != family->memoryTypes.end() ? &*found : nullptr;
}

std::string MemoryTypeHint(const std::string& model, std::string_view memoryType) {
    std::vector<std::string> having;
    for (const std::string& family : ModelFamilyNames()) {
        if (FindMemoryType(family, memoryType) != nullptr) {
            having.push_back(family);
        }
    }
    const std::string name(memoryType);
    if (having.empty()) {
        return "no model family has a memory type " + name + "; types lists those of " + model;
    }
    return name + " is a memory type of " + Joined(having) + ", not of " + model + "; types lists those of " + model +
           ", model NAME switches";
}

std::string DataTypeHint(std::string_view field) {
    std::string_view name = Trimmed(field.substr(0, field.find('(')));
    if (field.find('(') != std::string_view::npos && field.find(')') == std::string_view::npos) {
        return "a modifier list ends with ), as in int(swap2, neg)";
    }
    const std::string counted = std::string(name) + "-";
    for (std::int32_t code = 1; code <= kLastTypeCode; ++code) {
        if (DataTypeName(code) == counted) {
            return std::string(name) + " takes a count: " + counted + kExampleCount;
        }
    }
    return {};
}

}  // namespace

std::string TagErrorHint(const std::string& model, std::string_view uri, std::string_view errorText) {
    std::string hint;
    if (errorText.ends_with(kCannotAccessMemoryType)) {
        hint = MemoryTypeHint(model, Field(uri, 0));
    } else if (errorText.ends_with(kNotAllowedType)) {
        if (const MemoryType* type = FindMemoryType(model, Field(uri, 0)); type != nullptr) {
            hint = type->name + " takes " + Joined(AllowedTypeNames(*type));
        }
    } else if (errorText.ends_with(kDataTypeUnknown)) {
        hint = DataTypeHint(Field(uri, 2));
    }
    return hint.empty() ? hint : kHintPrefix + hint;
}

std::string ReadHint(const std::string& model, std::string_view uri) {
    const MemoryType* type = FindMemoryType(model, Field(uri, 0));
    if (type == nullptr || !type->writeOnly) {
        return {};
    }
    return kHintPrefix + type->name + " is write-only: the runtime never reads it, only writes it";
}

std::string WriteLengthHint(std::string_view uri, std::int32_t size) {
    return kHintPrefix + std::string(uri) + " holds " + std::to_string(size) + " bytes: give " +
           std::to_string(2 * static_cast<std::int64_t>(size)) + " hex digits";
}

}  // namespace tavo::host
