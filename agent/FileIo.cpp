/*
 * Reads a whole file through the platform's regular-file reader, capped at kMaxReadFileSize bytes.
 */
#include "FileIo.hpp"

namespace certkeep {

Expected<std::string> readWholeFile(const std::filesystem::path& path, platform::ReadFailure* failure) {
    return platform::readRegularFile(path, kMaxReadFileSize, failure);
}

}  // namespace certkeep
