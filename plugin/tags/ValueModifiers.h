#pragma once
// The value modifiers a tag specification may list after its data type.
// Each works in place on a tag's value in host layout (Size() bytes) and
// returns false, possibly after changing some of it, when it cannot apply.

#include <cstdint>
#include <string_view>

#include "boundary/ITag.h"

namespace tavo {

struct ValueModifier {
    const char* name;  // compared exactly
    bool (*apply)(std::uint8_t* buffer, const ITag& tag, bool toDevice);
};

// The modifier with exactly this name, or null.
const ValueModifier* FindValueModifier(std::string_view name);

}  // namespace tavo
