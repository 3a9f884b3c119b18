/*
 * Platform-neutral test helpers: a temporary folder removed with its handle, and whole-file binary
 * reads and writes.
 */
#include "ChildProcess.hpp"

#include <fstream>
#include <sstream>

namespace certkeep::testing {

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace certkeep::testing
