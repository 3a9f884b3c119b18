/*
 * Builds one fixed catalogue of five model families, handed out as a single static by
 * TestCatalogue; Parse makes a Tag_TAVO from a specification and has it parse itself against that
 * catalogue under a model name. Lookups by model differ on an unknown name: FindFamily falls back
 * to the first family, while FindModelMemoryType returns null.
 */
#pragma once
// A small catalogue for tag tests: a few rows of the real families plus
// rows the real catalogue lacks (a wide bit-addressed memory, a natural
// type without size, a memory type that allows "object").

#include <string>
#include <vector>

#include "hostlink/BoundaryHandle.h"
#include "sysvars/Tag_TAVO.h"
#include "tags/DataTypes.h"
#include "tags/TagCatalogue.h"

namespace tavo::test {

// Fills one MemoryType row; fields not set here, such as minIndex, keep MemoryType's defaults.
inline MemoryType Row(const char* name, std::int32_t naturalType, std::uint32_t allowed, std::int32_t maxIndex,
                      bool readOnly = false, bool writeOnly = false) {
    MemoryType row;
    row.name = name;
    row.naturalType = naturalType;
    row.allowedTypes = allowed;
    row.readOnly = readOnly;
    row.writeOnly = writeOnly;
    row.maxIndex = maxIndex;
    return row;
}

class StandInCatalogue final : public TagCatalogue {
public:
    StandInCatalogue() {
        Add("Olvar",
            {Row("D1", kTypeInt, TypeMask(kTypeInt), 0),
             Row("T1", kTypeUint64, TypeMask(kTypeInt) | TypeMask(kTypeUnsignedInt) | TypeMask(kTypeUint64), 0),
             Row("A1", kTypeInt, TypeMask(kTypeInt), 0, true)});
        // RET_MEM takes its allowed types as a raw mask, not one built from TypeMask, and indices
        // up to 16383.
        Add("Gostel", {Row("RET_MEM", kTypeUnsignedByte, 0x3FFFFFF, 16383)});
        Add("Ilvet", {Row("LED1", kTypeUnsignedInt, TypeMask(kTypeUnsignedIntArray), 7)});
        Add("Jorm", {Row("GI_in1", kTypeBoolean, TypeMask(kTypeBoolean), 0, true),
                     Row("WIFI_PW", kTypeByte, TypeMask(kTypeStringArray), 63, false, true)});
        Add("Test", {Row("BITS", kTypeBoolean, TypeMask(kTypeBoolean) | TypeMask(kTypeBooleanArray), 63),
                     Row("NOSIZE", kTypeStringArray, TypeMask(kTypeStringArray), 3),
                     Row("OBJ", kTypeInt, TypeMask(kTypeObject) | TypeMask(kTypeInt), 3),
                     Row("NEG", kTypeInt, TypeMask(kTypeInt), 3)});
        // Runs after every Add, so back() is the Test family and its last row, NEG, which thus
        // spans -3 to its maxIndex of 3.
        families_.back().memoryTypes.back().minIndex = -3;
    }

    const ModelFamily* FindFamily(const std::string& model) const override {
        for (const ModelFamily& family : families_) {
            if (family.name == model) return &family;
        }
        // An unknown model gets the first family, Olvar; null only when no family was added.
        return families_.empty() ? nullptr : &families_.front();
    }

    const MemoryType* FindModelMemoryType(const std::string& model, const std::string& name) const override {
        for (const ModelFamily& family : families_) {
            if (family.name == model) return family.FindMemoryType(name);
        }
        return nullptr;
    }

    std::vector<ModelFamily> families_;

private:
    void Add(const char* name, const std::vector<MemoryType>& rows) {
        ModelFamily family;
        family.name = name;
        for (const MemoryType& row : rows) family.AddMemoryType(row);
        families_.push_back(family);
    }
};

inline const StandInCatalogue& TestCatalogue() {
    static const StandInCatalogue catalogue;
    return catalogue;
}

struct ParsedTag {
    BoundaryHandle<Tag_TAVO> tag;
    bool parsed = false;
};

// A tag parsed against the stand-in catalogue under `model`.
inline ParsedTag Parse(const std::string& model, const std::string& specification) {
    ParsedTag result{BoundaryHandle<Tag_TAVO>(new Tag_TAVO(specification))};
    // parsed keeps ParseSpecification's result; the tag is returned even when parsing fails, so a
    // test can still inspect it.
    result.parsed = result.tag->ParseSpecification(TestCatalogue(), model);
    return result;
}

}  // namespace tavo::test
