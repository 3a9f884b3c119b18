// Parsing a Tag_TAVO's specification text: "memType?index[.subindex]?datatype".
// The first failing check decides the error text.
#include <string>
#include <utility>
#include <vector>

#include "support/SplitTrimmed.h"
#include "sysvars/Tag_TAVO.h"
#include "tags/DataTypes.h"
#include "tags/ParseDataType.h"

namespace tavo {

// Checks run in a fixed order (field count, empty fields, model, memory type, data type, address,
// type mask, natural size), and the first one that fails sets the error text, so a text with
// several faults reports only the earliest.
bool Tag_TAVO::ParseSpecification(const TagCatalogue& catalogue, const std::string& model) {
    std::vector<std::string> fields = SplitTrimmed(specification_, '?');
    if (fields.size() != 3) {
        return Fail(kThreeSpecificationFields);
    }
    const std::string& memTypeField = fields[0];
    const std::string& addressField = fields[1];
    // Not const, because an empty data type field is replaced with the default type's name before
    // parsing.
    std::string& dataTypeField = fields[2];
    if (memTypeField.empty()) {
        return Fail(kMemTypeFieldMissing);
    }
    if (addressField.empty()) {
        return Fail(kSubIndexFieldMissing);
    }
    if (dataTypeField.empty()) {
        // The default type's name is written back as text, so ParseDataType below handles it
        // exactly like a type the user wrote.
        dataTypeField = FindDataTypeByCode(kTypeUnsignedByte)->name;  // the default type
    }

    const ModelFamily* family = catalogue.FindFamily(model);
    if (family == nullptr) {
        return Fail(kCantAccessModel);
    }
    const MemoryType* memoryType = catalogue.FindModelMemoryType(model, memTypeField);
    if (memoryType == nullptr) {
        return Fail(kCantAccessMemoryType);
    }
    ParsedDataType type;
    if (!ParseDataType(dataTypeField, type.dataType, type.elementType, type.size, type.modifiers)) {
        return Fail(dataTypeField + kDataTypeUnknown);
    }
    // The address is parsed only after the data type is known; on failure this returns without a
    // Fail of its own.
    if (!SetParsedAddress(*family, *memoryType, std::move(type), addressField)) {
        return false;
    }
    // DataType() is the type that SetParsedAddress just stored; its mask bit must be among the
    // memory type's allowed types.
    if ((TypeMask(DataType()) & memoryType->allowedTypes) == 0) {
        return Fail(kNotAllowedIcomType);
    }
    if (TypeSize(memoryType->naturalType) == 0) {
        return Fail(kInvalidNaturalDataType);
    }
    ReserveConversionSpace();
    return true;
}

}  // namespace tavo
