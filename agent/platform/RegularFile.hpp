#pragma once
// Reading a file that must be a regular file of bounded size: a device, a
// pipe or a directory in its place is refused at once instead of being read
// without end or blocking the reader.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "Error.hpp"

namespace certkeep::platform {

inline constexpr std::string_view kNotRegularFile = "read %s: not a regular file";
inline constexpr std::string_view kFileTooLarge = "read %s: larger than %d bytes";

// Why a read failed, so callers can tell a missing file and content that can
// never be what they expect from a file that could not be read.
enum class ReadFailure {
    None,
    Missing,     // no such file
    NotRegular,  // a device, pipe, directory or the like
    TooLarge,    // more than the limit
    Other,       // the system refused to open or read it
};

// The whole content, or an error when the file cannot be opened, is not a
// regular file, or holds more than limit bytes. failure, when given, says which.
Expected<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit,
                                      ReadFailure* failure = nullptr);

}  // namespace certkeep::platform
