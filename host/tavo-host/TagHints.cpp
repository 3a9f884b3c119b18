/*
 * Turns the plug-in's error text for a refused tag into one hint line. It matches the end of the
 * text against known message tails, then looks up fields of the specification in the catalogue
 * that TagBrowser holds. Fields are split at '?' and trimmed of spaces and tabs. For a data type
 * with a count, it asks the loaded plug-in itself, creating and deleting trial tags to
 * binary-search the largest count accepted. ReadHint and WriteLengthHint serve the read and write
 * paths on their own, and every non-empty hint begins with kHintPrefix.
 */
#include "TagHints.h"

#include <algorithm>
#include <vector>

#include "NearName.h"
#include "TagBrowser.h"
#include "TagValues.h"
#include "TypedValue.h"
#include "boundary/DataTypeCodes.h"

namespace tavo::host {

namespace {

// These must equal the tails of the plug-in's messages exactly, case included; TagErrorHint
// compares them with ends_with, so any text before them is ignored.
constexpr std::string_view kCannotAccessMemoryType = "Can't access memory type";
constexpr std::string_view kNotAllowedType = "not allowed icom type";
constexpr std::string_view kDataTypeUnknown = ": data type unknown";
constexpr std::string_view kThreeFields = "there must be 3 tag specification fields";
constexpr std::string_view kMemTypeMissing = "memType field missing";
constexpr std::string_view kIndexMissing = "subIndex field missing";
constexpr std::string_view kCannotAccessModel = "Can't access model";
constexpr std::string_view kIndexOutOfRange = "Index out of range";
constexpr std::string_view kSubindexInvalid = "Subindex invalid";
constexpr std::string_view kInvalidNaturalType = "invalid natural data type for this memory type";
// Above any count a tag can have: the search for the largest stops here.
constexpr std::int64_t kCountSearchLimit = std::int64_t{1} << 31;
// The count shown in the example of a type that needs one.
constexpr const char* kExampleCount = "16";

// Trims spaces and tabs only; an all-blank text gives an empty view, so "  D1 " becomes "D1".
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Index 0 is the memory type, 1 the index and 2 the data type; the last field runs to the end of
// the text. For "D1?5?int", index 2 gives "int", and a missing field gives an empty view.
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

// Looks in the one named family with exact case; null when either the model or the memory type is
// unknown.
const MemoryType* FindMemoryType(const std::string& model, std::string_view name) {
    const ModelFamily* family = FindModelFamily(model);
    if (family == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(family->memoryTypes.begin(), family->memoryTypes.end(),
                                    [name](const MemoryType& type) { return type.name == name; });
    return found != family->memoryTypes.end() ? &*found : nullptr;
}

// Checks only the families, not the outside models, for an exact match of the name, and names
// every family that has it.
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

// Clears `names` first, so it holds only `model`'s memory types; an unknown model leaves it empty
// and the return value empty.
std::string MemoryTypeNames(const std::string& model, std::vector<std::string>& names) {
    names.clear();
    if (const ModelFamily* family = FindModelFamily(model); family != nullptr) {
        for (const MemoryType& type : family->memoryTypes) {
            names.push_back(type.name);
        }
    }
    return names.empty() ? std::string() : names.front();
}

// "memType?index[.subindex]?datatype", with an example from the model.
std::string FormHint(const std::string& model) {
    // Used when the model is unknown or has no memory types, as an outside model does.
    std::string example = "D1?0?int";
    if (const ModelFamily* family = FindModelFamily(model); family != nullptr && !family->memoryTypes.empty()) {
        const MemoryType& first = family->memoryTypes.front();
        example = first.name + "?" + std::to_string(first.minIndex) + "?" + DataTypeName(first.naturalType);
    }
    return "a specification is memType?index[.subindex]?datatype, as in " + example;
}

// NearName proposes a close spelling among this model's names, but only when no family has the
// name as written; otherwise MemoryTypeHint names the families that do.
std::string UnknownMemoryTypeHint(const std::string& model, std::string_view memoryType) {
    std::vector<std::string> names;
    MemoryTypeNames(model, names);
    const std::string near = NearName(memoryType, names);
    // A name that another family has is meant as it is written.
    const std::vector<std::string> families = ModelFamilyNames();
    const bool elsewhere = std::any_of(families.begin(), families.end(), [memoryType](const std::string& family) {
        return FindMemoryType(family, memoryType) != nullptr;
    });
    if (!near.empty() && !elsewhere) {
        return "did you mean " + near + "? memory types are named with exact case; types lists those of " + model;
    }
    return MemoryTypeHint(model, memoryType);
}

// Names exactly as in kDataTypeRows; DataTypeHint relies on a type that takes a count being listed
// with a trailing hyphen.
std::vector<std::string> DataTypeNames() {
    std::vector<std::string> names;
    for (const DataTypeRow& row : kDataTypeRows) {
        names.emplace_back(row.name);
    }
    return names;
}

// Whether the plug-in accepts `datatype` in place of the specification's own:
// it refuses a count beyond its limit with "data type unknown" before it
// looks at the address.
bool CountAccepted(IProtocol& protocol, std::string_view uri, const std::string& datatype) {
    // Keeps everything up to and including the last '?' and puts `datatype` after it: "D1?0?t-5"
    // with "t-9" probes "D1?0?t-9". With no '?', npos + 1 wraps to 0 and the probe is the data
    // type alone. A refusal for any other reason counts as accepted, because the count got past
    // the data-type check.
    const std::size_t last = uri.rfind('?');
    const std::string probe = std::string(uri.substr(0, last + 1)) + datatype;
    ITag* tag = protocol.CreateTag(probe.c_str());
    if (tag != nullptr) {
        protocol.DeleteTag(tag);
        return true;
    }
    return !std::string_view(LastErrorText(protocol)).ends_with(kDataTypeUnknown);
}

// The largest count of the hyphen type `base` that the plug-in takes; 0 when
// it takes none.
std::int64_t LargestCount(IProtocol& protocol, std::string_view uri, const std::string& base) {
    // Keeps the invariant that `taken` is accepted and `refused` is refused or the limit, and
    // stops when they are adjacent. If the plug-in accepts up to 100, the first middle near 2^30
    // is refused, and so on, until refused is 101 and taken is 100. Each probe creates a tag on
    // the real plug-in.
    if (!CountAccepted(protocol, uri, base + "1")) {
        return 0;
    }
    std::int64_t taken = 1;
    std::int64_t refused = kCountSearchLimit;
    while (refused - taken > 1) {
        const std::int64_t middle = taken + (refused - taken) / 2;
        (CountAccepted(protocol, uri, base + std::to_string(middle)) ? taken : refused) = middle;
    }
    return taken;
}

std::string DataTypeHint(IProtocol& protocol, std::string_view uri, std::string_view field) {
    // The name is the text before any '(', trimmed.
    std::string_view name = Trimmed(field.substr(0, field.find('(')));
    if (field.find('(') != std::string_view::npos && field.find(')') == std::string_view::npos) {
        return "a modifier list ends with ), as in int(swap2, neg)";
    }
    const std::size_t hyphen = name.find('-');
    // base keeps the hyphen, so "t-20" gives "t-" and "t" stays "t".
    const std::string base(name.substr(0, hyphen == std::string_view::npos ? name.size() : hyphen + 1));
    const std::vector<std::string> names = DataTypeNames();
    if (std::find(names.begin(), names.end(), base) == names.end()) {
        // A bare name whose hyphen form exists needs a count: with only "t-" listed, "t" gives "t
        // takes a count: t-16".
        if (std::find(names.begin(), names.end(), base + "-") != names.end()) {
            return base + " takes a count: " + base + "-" + kExampleCount;
        }
        const std::string near = NearName(base, names);
        if (near.empty()) {
            return "the data types are listed by help; types shows which ones each memory type takes";
        }
        // The count typed after the hyphen is carried into the suggestion; when the suggested type
        // needs a count and none was typed, kExampleCount stands in.
        const std::string count(hyphen == std::string_view::npos ? "" : name.substr(hyphen + 1));
        return "did you mean " + near +
               (near.ends_with('-') ? (count.empty() ? std::string(kExampleCount) : count) : "") +
               "? data types are named with exact case";
    }
    // A known type without a count: nothing is added to the plug-in's error.
    if (hyphen == std::string_view::npos) {
        return {};
    }
    // A known type with a count is refused, so the count is taken to exceed the limit and the
    // plug-in is probed. 0 means it refuses even a count of 1 at this address, and no hint is
    // given.
    const std::int64_t largest = LargestCount(protocol, uri, base);
    if (largest == 0) {
        return {};
    }
    return base + " takes a count from 1 to " + std::to_string(largest) + " (the largest memory holds " +
           std::to_string(largest) + " of its elements)";
}

std::string IndexHint(const std::string& model, std::string_view memoryType) {
    const MemoryType* type = FindMemoryType(model, memoryType);
    if (type == nullptr) {
        return {};
    }
    // The clause about ending by the last index appears only when the range spans more than one
    // index.
    return type->name + " has the indexes " + std::to_string(type->minIndex) + " to " + std::to_string(type->maxIndex) +
           (type->maxIndex > type->minIndex ? ", and a value must end by the last" : "") +
           "; an index with a leading 0 is octal, with 0x hex";
}

std::string SubindexHint(const std::string& model, std::string_view memoryType) {
    const MemoryType* type = FindMemoryType(model, memoryType);
    if (type == nullptr) {
        return {};
    }
    // A 2-byte natural type gives bits 0 to 15 for a boolean's subindex.
    const DataTypeRow* natural = DataTypeRowOf(type->naturalType);
    const std::int32_t bytes = natural != nullptr ? natural->fixedSize : 0;
    return type->name + "'s items are " + DataTypeName(type->naturalType) + " (" + std::to_string(bytes) +
           (bytes == 1 ? " byte" : " bytes") + " each): a boolean's subindex is a bit from 0 to " +
           std::to_string(8 * bytes - 1) + ", another type's an element within the item";
}

}  // namespace

// The first tail that matches picks the branch. Each branch reads the field it needs: the memory
// type for most errors, the data type for an unknown data type. A fixed hint is given for an
// unknown model and for an invalid natural type.
std::string TagErrorHint(IProtocol& protocol, const std::string& model, std::string_view uri,
                         std::string_view errorText) {
    std::string hint;
    if (errorText.ends_with(kCannotAccessMemoryType)) {
        hint = UnknownMemoryTypeHint(model, Field(uri, 0));
    } else if (errorText.ends_with(kNotAllowedType)) {
        if (const MemoryType* type = FindMemoryType(model, Field(uri, 0)); type != nullptr) {
            hint = type->name + " takes " + Joined(AllowedTypeNames(*type));
        }
    } else if (errorText.ends_with(kDataTypeUnknown)) {
        hint = DataTypeHint(protocol, uri, Field(uri, 2));
    } else if (errorText.ends_with(kThreeFields) || errorText.ends_with(kMemTypeMissing) ||
               errorText.ends_with(kIndexMissing)) {
        hint = FormHint(model);
    } else if (errorText.ends_with(kIndexOutOfRange)) {
        hint = IndexHint(model, Field(uri, 0));
    } else if (errorText.ends_with(kSubindexInvalid)) {
        hint = SubindexHint(model, Field(uri, 0));
    } else if (errorText.ends_with(kCannotAccessModel)) {
        hint = "models lists the model families";
    } else if (errorText.ends_with(kInvalidNaturalType)) {
        hint = "no tag can be made of this memory type";
    }
    // The prefix is added only to a non-empty hint, so callers can still test for emptiness.
    return hint.empty() ? hint : kHintPrefix + hint;
}

// Empty unless the first field names a memory type of `model` that is write-only.
std::string ReadHint(const std::string& model, std::string_view uri) {
    const MemoryType* type = FindMemoryType(model, Field(uri, 0));
    if (type == nullptr || !type->writeOnly) {
        return {};
    }
    return kHintPrefix + type->name + " is write-only: the runtime never reads it, only writes it";
}

std::string WriteLengthHint(std::string_view uri, std::int32_t size) {
    // Two hex digits per byte, with size widened to 64 bits before doubling: 4 bytes give "8 hex
    // digits".
    return kHintPrefix + std::string(uri) + " holds " + std::to_string(size) + " bytes: give " +
           std::to_string(2 * static_cast<std::int64_t>(size)) + " hex digits";
}

}  // namespace tavo::host
