#pragma once
// Helpers shared by the fuzz targets.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A broken invariant is a crash the fuzzer reports with its input.
inline void Check(bool condition) {
    if (!condition) std::abort();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at every zero byte; empty pieces are kept.
inline std::vector<std::string> SplitAtZero(std::string_view input) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t zero = input.find('\0', start);
        pieces.emplace_back(
            input.substr(start, zero == std::string_view::npos ? std::string_view::npos : zero - start));
        if (zero == std::string_view::npos) return pieces;
        start = zero + 1;
    }
}

}  // namespace fuzz
