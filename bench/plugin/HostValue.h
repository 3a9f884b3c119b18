#pragma once
// A host value buffer that starts on a cache line. The plug-in's reads and
// writes and the direct panel calls they are compared with all use one, so
// that their copies run at the same alignment instead of wherever the heap
// happened to place each buffer (a 16 KiB copy to a destination off a cache
// line takes up to a tenth longer on this machine).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavo::bench {

class HostValue {
public:
    static constexpr std::size_t kAlignment = 64;

    HostValue(std::size_t bytes, std::uint8_t fill) : storage_(bytes + kAlignment - 1, fill) {
        void* start = storage_.data();
        std::size_t space = storage_.size();
        data_ = static_cast<std::uint8_t*>(std::align(kAlignment, bytes, start, space));
    }

    std::uint8_t* data() { return data_; }

private:
    std::vector<std::uint8_t> storage_;
    std::uint8_t* data_;
};

}  // namespace tavo::bench
