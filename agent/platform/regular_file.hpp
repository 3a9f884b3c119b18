#pragma once
// Reading a file that must be a regular file of bounded size: a device, a
// pipe or a directory in its place is refused at once instead of being read
// without end or blocking the reader.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "error.hpp"

namespace certkeep::platform {

inline constexpr std::string_view kNotRegularFile = "read %s: not a regular file";
inline constexpr std::string_view kFileTooLarge = "read %s: larger than %d bytes";

// The whole content, or an error when the file cannot be opened, is not a
// regular file, or holds more than limit bytes.
Expected<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace certkeep::platform
