#pragma once
// Codes and texts that the framework leaves in a protocol's error state.
// Each text appears here once; operations refuse through these records.

#include <cstdint>

namespace tavo {

// Error codes of the library.
inline constexpr std::int32_t kErrorNone = 1;          // nothing recorded; per-tag success
inline constexpr std::int32_t kErrorAllocation = 0;    // internal buffer or allocation failure
inline constexpr std::int32_t kErrorFailed = -1;       // failed, invalid or not supported
inline constexpr std::int32_t kErrorState = -3;        // not possible in the present state
inline constexpr std::int32_t kErrorUnavailable = -6;  // value not available on this panel
inline constexpr std::int32_t kErrorConversion = -9;   // conversion between value and raw data

struct Refusal {
    std::int32_t code;
    const char* text;
};

inline constexpr Refusal kOptimizedWritingNotSupported{kErrorState, "Optimized writing not supported"};
inline constexpr Refusal kReadObjectNotSupported{kErrorFailed, "read object not supported"};
inline constexpr Refusal kWriteObjectNotSupported{kErrorFailed, "write object not supported"};
inline constexpr Refusal kEventChannelNotSupported{kErrorFailed, "protocol does not support event channel"};
inline constexpr Refusal kAlarmsNotSupported{kErrorFailed, "protocol does not support alarms"};
inline constexpr Refusal kTrendsNotSupported{kErrorFailed, "protocol does not support trends"};
inline constexpr Refusal kWritingBitsNotSupported{kErrorFailed, "Writing bits not supported"};
inline constexpr Refusal kReadingBitsNotSupported{kErrorFailed, "Reading bits not supported"};
inline constexpr Refusal kReadingDatagramNotSupported{kErrorFailed, "Reading datagram not supported"};

// Read/write pipeline.
inline constexpr Refusal kReadConversionError{kErrorConversion, "read conversion error"};
inline constexpr Refusal kWriteConversionError{kErrorConversion, "write conversion error"};
inline constexpr Refusal kWritingToReadOnlyType{kErrorFailed, "writing to read_only type"};
inline constexpr Refusal kWritingAfterEndOfMemoryType{kErrorFailed, "writing after the end of memory type"};
inline constexpr Refusal kWritingBlockNotOnBoundary{kErrorFailed, "Writing block not on native type boundary"};
inline constexpr Refusal kNegativeByteCount{kErrorFailed, "negative byte count"};

// Raw-buffer byte swaps of a memory type.
inline constexpr Refusal kSwap2IncorrectBufferSize{kErrorAllocation, "swap2 on incorrect buffer size"};
inline constexpr Refusal kSwap4IncorrectBufferSize{kErrorAllocation, "swap4 on incorrect buffer size"};
inline constexpr Refusal kSwap8IncorrectBufferSize{kErrorAllocation, "swap8 on incorrect buffer size"};
// A scratch buffer too large for the heap.
inline constexpr Refusal kScratchBufferUnavailable{kErrorAllocation, "scratch buffer not available"};
// Memory ran out inside an operation; it ends with its failure result.
inline constexpr Refusal kAllocationFailed{kErrorAllocation, "memory allocation failed"};

// Array items.
inline constexpr Refusal kNotAnArrayTag{kErrorFailed, "accessing an array item where the tag is not array"};
inline constexpr Refusal kArrayItemOutOfRange{kErrorFailed, "accessing array item out of range"};

// Prefix and separator of SetTagUriError.
inline constexpr const char* kTagUriErrorPrefix = "Tag URI error: ";
inline constexpr const char* kTagUriErrorSeparator = " - ";

}  // namespace tavo
