#pragma once
// Whole-file reads with errors that name the operation and the file.

#include <filesystem>
#include <string>

#include "error.hpp"

namespace certkeep {

// Kind of failure, so callers can tell a missing file from an unreadable one.
enum class FileFailure { None, Missing, Other };

// The file's whole content, or an error such as "open a.csr: No such file or directory".
Expected<std::string> readWholeFile(const std::filesystem::path& path, FileFailure* failure = nullptr);

}  // namespace certkeep
