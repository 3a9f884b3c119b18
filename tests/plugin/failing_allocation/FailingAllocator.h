#pragma once
// Memory that runs out on demand. The program's allocation operators are
// replaced (FailingAllocator.cpp); while an OutOfMemoryAfter is alive, the
// given number of allocations succeed and every later one fails, as when
// the address space is exhausted. The loaded plug-in's operator new
// resolves to the program's, so its allocations fail too.

namespace tavo::testing {

class OutOfMemoryAfter {
public:
    explicit OutOfMemoryAfter(long successes);
    ~OutOfMemoryAfter();
    OutOfMemoryAfter(const OutOfMemoryAfter&) = delete;
    OutOfMemoryAfter& operator=(const OutOfMemoryAfter&) = delete;

    // True when an allocation was refused.
    bool Refused() const;
};

}  // namespace tavo::testing
