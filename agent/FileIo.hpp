#pragma once
// Reads of the files the agent is given (certificates, requests, keys, the
// previous status file): only regular files, opened without blocking, and no
// more than kMaxReadFileSize bytes, so that a device or pipe put in a file's
// place can neither fill memory nor stop the agent.

#include <cstddef>
#include <filesystem>
#include <string>

#include "Error.hpp"
#include "platform/RegularFile.hpp"

namespace certkeep {

// Far above any certificate, key or request.
inline constexpr std::size_t kMaxReadFileSize = 1 << 20;

// The file's whole content, or an error such as "open a.csr: No such file or
// directory" or "read /dev/zero: not a regular file". failure, when given, says
// what kind of failure it was.
Expected<std::string> readWholeFile(const std::filesystem::path& path, platform::ReadFailure* failure = nullptr);

}  // namespace certkeep
