// The program's replaced allocation operators: plain malloc and free (which
// AddressSanitizer still watches), refused once an OutOfMemoryAfter has let
// its allowance through.
#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Shared by every thread. limited switches counting on, allowance holds the allocations still
// permitted, and refused records that at least one was denied.
std::atomic<bool> limited{false};
std::atomic<long> allowance{0};
std::atomic<bool> refused{false};

void* Allocate(std::size_t size) noexcept {
    // fetch_sub returns the old value. With allowance 2, the first two calls see 2 and 1 and
    // succeed, the third sees 0 and is refused, and the count keeps falling below zero.
    if (limited.load(std::memory_order_relaxed) && allowance.fetch_sub(1, std::memory_order_relaxed) <= 0) {
        refused.store(true, std::memory_order_relaxed);
        return nullptr;
    }
    // A zero-byte request is given 1 byte, so a successful allocation never returns null.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* memory = Allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace tavo::testing {

// Sets the allowance and clears refused before turning the limit on, so counting starts from the
// new allowance.
OutOfMemoryAfter::OutOfMemoryAfter(long successes) {
    allowance.store(successes);
    refused.store(false);
    limited.store(true);
}

// Only switches counting off; the refused flag keeps its value.
OutOfMemoryAfter::~OutOfMemoryAfter() { limited.store(false); }

bool OutOfMemoryAfter::Refused() const { return refused.load(); }

}  // namespace tavo::testing

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// Every delete form uses free, to match the malloc in Allocate; the sized and nothrow forms ignore
// their extra argument.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
