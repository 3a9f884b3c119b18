// The program's replaced allocation operators, every form including the
// aligned ones: plain malloc and free, counted. Kept in a source of its own
// so that the compiler never sees a replaced new and the matching delete
// together.
#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"

namespace {

// Incremented by every allocation form below, never by a delete. Readers compare it before and
// after the code they watch.
std::atomic<long> allocations{0};

// new of zero bytes must still return a distinct non-null pointer, and malloc(0) may return null,
// so one byte is asked for. A null result from a failed malloc is returned as is, for the nothrow
// forms.
void* Allocate(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
#ifdef _WIN32
    // The Windows C runtime has no aligned_alloc; its own pair is matched by
    // FreeAligned.
    return _aligned_malloc(size == 0 ? 1 : size, align);
#else
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
    // For example, a size of 10 with an alignment of 64 is rounded up to 64, and a size of 0 asks
    // for one alignment's worth.
    return std::aligned_alloc(align, rounded);
#endif
}

// Memory from AllocateAligned must come back here: on Windows only _aligned_free may release
// _aligned_malloc memory.
void FreeAligned(void* memory) noexcept {
#ifdef _WIN32
    _aligned_free(memory);
#else
    std::free(memory);
#endif
}

// The throwing forms turn a null result into std::bad_alloc, as plain new must.
void* AllocateOrThrow(std::size_t size) {
    if (void* memory = Allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    if (void* memory = AllocateAligned(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace tavo::harness {

// The increments are relaxed, which keeps the count exact. This sequentially consistent load
// orders the read against the caller's other operations.
long AllocationsCountedHere() { return allocations.load(std::memory_order_seq_cst); }

}  // namespace tavo::harness

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAlignedOrThrow(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAlignedOrThrow(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

// Plain and sized deletes free memory from Allocate with free, ignoring the size.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
// Aligned deletes pair with the aligned news, so they route through FreeAligned.
void operator delete(void* memory, std::align_val_t) noexcept { FreeAligned(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { FreeAligned(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { FreeAligned(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { FreeAligned(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(memory); }
