#pragma once
// The environment file: NAME=value lines with the usual extras (comments, blank
// lines, an "export" prefix, single and double quotes, ${NAME} references).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Error.hpp"

namespace certkeep {

struct EnvEntry {
    std::string name;
    std::string value;
};

// Resolves a ${NAME} reference that the file itself has not defined earlier.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

// Far above any real environment file.
inline constexpr std::size_t kMaxEnvFileSize = 1 << 20;
// The values of all entries together, references expanded, hold no more than
// this: a few lines that each reference the previous one many times would
// otherwise grow without bound.
inline constexpr std::size_t kMaxEnvExpandedSize = kMaxEnvFileSize;

// The entries in file order, or an error naming the first malformed line
// (expansion beyond kMaxEnvExpandedSize included). References resolve through
// lookup first, then through earlier entries.
Expected<std::vector<EnvEntry>> parseEnvText(std::string_view text, const EnvLookup& lookup);

// Puts every entry of the file into the process environment unless the
// variable is already set. A missing, unreadable or malformed file changes
// nothing and reports nothing; so does anything but a regular file (a device
// or a pipe is not read at all) and a file larger than kMaxEnvFileSize.
// Variables named CERTKEEP_TEST_* are skipped: they count only when set in the
// process environment itself. Any file within the cap loads in linear time.
void loadEnvFile(const std::filesystem::path& path);

}  // namespace certkeep
