// The part of replacing a file that is the same on every platform.
#include "platform/AtomicWrite.hpp"

#include <array>
#include <cstdio>
#include <random>

namespace certkeep::platform {

std::filesystem::path temporarySibling(const std::filesystem::path& target) {
    static thread_local std::mt19937 draw{std::random_device{}()};
    std::array<char, 9> digits{};
    std::snprintf(digits.data(), digits.size(), "%08x", static_cast<unsigned>(draw()));
    std::filesystem::path temporary = target;
    temporary += std::string(".") + digits.data() + ".tmp";
    return temporary;
}

}  // namespace certkeep::platform
