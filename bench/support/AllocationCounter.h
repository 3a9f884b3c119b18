#pragma once
// Counts the program's heap allocations through operator new, so that a
// benchmark can report allocations per operation.

long HeapAllocations();
