// Parsing a Tag_TAVO's specification text: "memType?index[.subindex]?datatype".
// The first failing check decides the error text.
#include <string>
#include <vector>

#include "support/SplitTrimmed.h"
#include "sysvars/Tag_TAVO.h"
#include "tags/DataTypes.h"
#include "tags/ParseDataType.h"

namespace tavo {

bool Tag_TAVO::ParseSpecification(const TagCatalogue& catalogue, const std::string& model) {
    std::vector<std::string> fields = SplitTrimmed(specification_, '?');
    if (fields.size() != 3) {
        return Fail(kThreeSpecificationFields);
    }
    const std::string& memTypeField = fields[0];
    const std::string& addressField = fields[1];
    std::string& dataTypeField = fields[2];
    if (memTypeField.empty()) {
        return Fail(kMemTypeFieldMissing);
    }
    if (addressField.empty()) {
        return Fail(kSubIndexFieldMissing);
    }
    if (dataTypeField.empty()) {
        dataTypeField = FindDataTypeByCode(kTypeUnsignedByte)->name;  // the default type
    }

    modelFamily_ = catalogue.FindFamily(model);
    if (modelFamily_ == nullptr) {
        return Fail(kCantAccessModel);
    }
    memoryType_ = catalogue.FindModelMemoryType(model, memTypeField);
    if (memoryType_ == nullptr) {
        return Fail(kCantAccessMemoryType);
    }
    if (!ParseDataType(dataTypeField, dataType_, elementType_, size_, modifiers_)) {
        return Fail(dataTypeField + kDataTypeUnknown);
    }
    if (!ParseAddress(addressField)) {
        return false;
    }
    if ((TypeMask(dataType_) & memoryType_->allowedTypes) == 0) {
        return Fail(kNotAllowedIcomType);
    }
    if (TypeSize(memoryType_->naturalType) == 0) {
        return Fail(kInvalidNaturalDataType);
    }
    ReserveConversionSpace();
    return true;
}

}  // namespace tavo
