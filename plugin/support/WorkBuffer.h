#pragma once
// A zeroed scratch buffer for one conversion: on the stack up to StackBytes,
// on the heap beyond, freed when the buffer goes out of scope. Conversions
// run on every read and write, so the common sizes must not allocate.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace tavo {

template <std::size_t StackBytes>
class WorkBuffer {
public:
    explicit WorkBuffer(std::size_t size) {
        if (size <= StackBytes) {
            data_ = stack_;
            std::memset(stack_, 0, size);
        } else {
            heap_.reset(new (std::nothrow) std::uint8_t[size]());
            data_ = heap_.get();
        }
    }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;

    // Null when a heap buffer was needed and could not be had.
    std::uint8_t* Data() { return data_; }
    bool OnStack() const { return data_ == stack_; }

private:
    std::uint8_t stack_[StackBytes];
    std::unique_ptr<std::uint8_t[]> heap_;
    std::uint8_t* data_ = nullptr;
};

}  // namespace tavo
