#include "sysvars/StatusBlock.h"

namespace tavo {

void StatusBlock::Store(const StatusWords& words) {
    std::uint32_t sequence = sequence_.load(std::memory_order_relaxed);
    for (;;) {
        if ((sequence & 1U) != 0) {
            // Another writer is between its two steps; it needs only a few stores.
            sequence = sequence_.load(std::memory_order_relaxed);
            continue;
        }
        if (sequence_.compare_exchange_weak(sequence, sequence + 1, std::memory_order_acquire,
                                            std::memory_order_relaxed)) {
            break;
        }
    }
    // The odd sequence must be visible before any of the new words.
    std::atomic_thread_fence(std::memory_order_release);
    for (int word = 0; word < kStatusBlockWords; ++word) {
        words_[word].store(words[word], std::memory_order_relaxed);
    }
    sequence_.store(sequence + 2, std::memory_order_release);
}

StatusWords StatusBlock::Load() const {
    StatusWords copy{};
    for (;;) {
        const std::uint32_t before = sequence_.load(std::memory_order_acquire);
        for (int word = 0; word < kStatusBlockWords; ++word) {
            copy[word] = words_[word].load(std::memory_order_relaxed);
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        const std::uint32_t after = sequence_.load(std::memory_order_relaxed);
        if (before == after && (before & 1U) == 0) {
            return copy;
        }
    }
}

namespace {
// Constant-initialised: zero from load, with no guard on first use.
constinit StatusBlock libraryStatusBlock;
}  // namespace

StatusBlock& LibraryStatusBlock() { return libraryStatusBlock; }

}  // namespace tavo
