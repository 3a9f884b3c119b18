#pragma once
// Counts heap allocations made through operator new. A program that links
// the allocation counter (the object library tavo_allocation_counter) has its
// allocation operators replaced by counting ones over plain malloc and free,
// which AddressSanitizer still watches. The loaded plug-in's allocations are
// counted too: its operator new resolves to the program's.

namespace tavo::harness {

// Allocations since the program started, on any thread.
long HeapAllocations();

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
