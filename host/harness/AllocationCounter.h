#pragma once
// Counts heap allocations made through operator new. A program that links
// the allocation counter (the object library tavo_allocation_counter) has its
// allocation operators replaced by counting ones over plain malloc and free,
// which AddressSanitizer still watches. The loaded plug-in's allocations are
// counted too: on POSIX systems its operator new resolves to the program's;
// on Windows, where the plug-in has its own, the test variant of the plug-in
// (kCountingPluginFile) counts them and the program adds its count.

namespace tavo::harness {

// Allocations since the program started, on any thread, including those of
// the loaded plug-in.
long HeapAllocations();

// Allocations made through the operators of this module alone (the program,
// or the test variant of the plug-in that links them).
long AllocationsCountedHere();

// The Windows test variant of the plug-in, built with counting operators.
inline constexpr const char* kCountingPluginFile = "TAVO_counting.dll";

// The allocations between its opening and Count(), on any thread.
class AllocationWindow {
public:
    AllocationWindow() : opened_(HeapAllocations()) {}
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;

    long Count() const { return HeapAllocations() - opened_; }

private:
    long opened_;
};

}  // namespace tavo::harness
