#include "tags/ParseDataType.h"

#include "support/SpecificationNumbers.h"
#include "support/SplitTrimmed.h"
#include "tags/DataTypes.h"
#include "tags/MemoryType.h"

namespace tavo {

bool ParseDataType(std::string_view text, std::int32_t& dataType, std::int32_t& elementType, std::int32_t& size,
                   std::vector<std::string>& modifiers) {
    std::string_view name = TrimBlanks(text);
    const std::size_t open = text.find('(');
    if (open != std::string_view::npos) {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos) {
            return false;
        }
        // A ")" before the "(" closes nothing: the list runs to the end.
        const std::string_view list = close > open ? text.substr(open + 1, close - open - 1) : text.substr(open + 1);
        for (std::string& modifier : SplitTrimmed(list, ',')) {
            modifiers.push_back(std::move(modifier));
        }
        name = TrimBlanks(text.substr(0, open));
    }

    std::string_view base = name;
    std::int64_t count = 1;
    const std::size_t hyphen = name.find('-');
    if (hyphen != std::string_view::npos) {
        base = name.substr(0, hyphen + 1);
        count = ReadDecimalInteger(name.substr(hyphen + 1));
    }

    const DataTypeRow* row = FindDataTypeByName(base);
    if (row == nullptr) {
        return false;
    }
    std::int64_t bytes = row->fixedSize;
    if (bytes == 0 && row->elementCode != 0) {
        // Arrays need at least one element (a zero or negative size would
        // break every later read and write) and no more device data than
        // the largest memory holds: such a tag could never be read, and its
        // value would cost the host gigabytes.
        if (count < 1 || count > kLargestMemoryBytes * 8) {
            return false;
        }
        bytes = std::int64_t{TypeSize(row->elementCode)} * count;
        const std::int64_t deviceBytes = IsBooleanType(row->elementCode) ? (count + 7) / 8 : bytes;
        if (deviceBytes > kLargestMemoryBytes) {
            return false;
        }
    }
    dataType = row->code;
    elementType = row->elementCode;
    size = static_cast<std::int32_t>(bytes);
    return true;
}

}  // namespace tavo
