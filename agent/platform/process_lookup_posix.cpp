#include "platform/process_lookup.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace certkeep::platform {
namespace {

std::string lowerCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isProcessDirectory(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

// The image name of a Linux process is the file name it was started from, as
// kept in /proc/<pid>/comm (at most 15 characters).
Expected<bool> isImageRunning(std::string_view imageName) {
    const std::string wanted = lowerCase(imageName);
    std::error_code failure;
    std::filesystem::directory_iterator processes("/proc", failure);
    if (failure) return Error("open /proc: " + failure.message());
    for (const auto& entry : processes) {
        if (!isProcessDirectory(entry)) continue;
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && lowerCase(name) == wanted) return true;  // gone processes read as empty
    }
    return false;
}

}  // namespace certkeep::platform
