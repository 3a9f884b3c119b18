#pragma once
// Counts heap allocations made through operator new while a window is open.
// The program's allocation operators are replaced (allocation_counting_new.cpp)
// and count only inside a window, so every other test of the program runs
// with plain allocation. The loaded plug-in's allocations are counted too:
// its operator new resolves to the program's.

namespace tavo::testing {

class AllocationWindow {
public:
    AllocationWindow();   // opens the window; windows do not nest
    ~AllocationWindow();  // closes it
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;

    // Allocations since the window opened, on any thread.
    long Count() const;
};

}  // namespace tavo::testing
