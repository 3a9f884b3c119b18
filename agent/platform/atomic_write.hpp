#pragma once
// Replacing a file as a whole: the content goes to path + ".tmp", is flushed
// to stable storage and renamed over path, so readers see either the old or
// the new file, never a part.

#include <filesystem>
#include <string_view>

#include "error.hpp"

namespace certkeep::platform {

using RenameFile = MaybeError (*)(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames from over to, replacing an existing file.
MaybeError renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The rename step can be replaced to exercise its failure.
MaybeError atomicWrite(const std::filesystem::path& path, std::string_view content,
                       RenameFile rename = renameReplacing);

}  // namespace certkeep::platform
