#pragma once
// The library-wide status block: eight 32-bit status words and one extra
// word that the host sets with ControlCode::SetStatus and clears with
// ControlCode::ClearStatus, on any protocol object, and that reads of the A
// memory types report.
//
// Several protocol objects may be driven from different threads, and the
// library takes no locks. The block is therefore a sequence lock built from
// atomics: a writer makes the sequence odd, stores the words and makes it
// even again; a reader copies the words and retries until it saw the same
// even sequence before and after the copy, so it never sees half an update.
// Writers claim the odd sequence with a compare-and-swap, so two writers on
// different threads take turns for the few stores instead of interleaving.

#include <array>
#include <atomic>
#include <cstdint>

namespace tavo {

inline constexpr int kStatusWords = 8;
inline constexpr int kStatusBlockWords = kStatusWords + 1;  // with the extra word
inline constexpr int kStatusExtraWord = kStatusWords;       // index of the extra word

using StatusWords = std::array<std::int32_t, kStatusBlockWords>;

class StatusBlock {
public:
    // Replaces all nine words at once.
    void Store(const StatusWords& words);
    // All nine words at once, from one completed update.
    StatusWords Load() const;

private:
    std::atomic<std::uint32_t> sequence_{0};
    std::array<std::atomic<std::int32_t>, kStatusBlockWords> words_{};
};

// The one block of the library, all zero when the library is loaded.
StatusBlock& LibraryStatusBlock();

}  // namespace tavo
