#include "tags/ParseDataType.h"

#include <limits>

#include "support/SpecificationNumbers.h"
#include "support/SplitTrimmed.h"
#include "tags/DataTypes.h"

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
        const std::string_view list =
            close > open ? text.substr(open + 1, close - open - 1) : text.substr(open + 1);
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
        // Arrays need at least one element and a size the tag can hold; a
        // zero or negative size would break every later read and write.
        constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
        if (count < 1 || count > kLargest) {
            return false;
        }
        bytes = std::int64_t{TypeSize(row->elementCode)} * count;
        if (bytes > kLargest) {
            return false;
        }
    }
    dataType = row->code;
    elementType = row->elementCode;
    size = static_cast<std::int32_t>(bytes);
    return true;
}

}  // namespace tavo
