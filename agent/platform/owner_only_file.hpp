#pragma once
// Writing a file that only its owner may read and write.

#include <filesystem>
#include <string_view>

#include "error.hpp"

namespace certkeep::platform {

// Creates or truncates path (permission bits 0600 when created) and writes content.
MaybeError writeOwnerOnlyFile(const std::filesystem::path& path, std::string_view content);

}  // namespace certkeep::platform
