#pragma once
// One hint line after a tag error of the plug-in, from the catalogue the
// host knows: the form of a specification, the name meant when one differs
// only in case or by one character, which models have a memory type, its
// index range and the data types it allows, the form of a type with a count
// and the largest count (asked of the loaded plug-in), the length a write
// expects; and a note when a read names a memory type the runtime only ever
// writes.

#include <cstdint>
#include <string>
#include <string_view>

#include "boundary/IProtocol.h"

namespace tavo::host {

inline constexpr const char* kHintPrefix = "hint: ";

// For the plug-in's error text about `uri` under `model`; empty when none
// fits. `protocol` (the one that refused the tag) is asked for the largest
// count of a data type.
std::string TagErrorHint(IProtocol& protocol, const std::string& model, std::string_view uri,
                         std::string_view errorText);
// For a read of `uri`: empty unless its memory type is write-only.
std::string ReadHint(const std::string& model, std::string_view uri);
// For a write whose data did not have the length of a value of `size` bytes.
std::string WriteLengthHint(std::string_view uri, std::int32_t size);

}  // namespace tavo::host
