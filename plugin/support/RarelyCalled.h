#pragma once
// Marks a function that the hot paths call only in rare cases (building a
// table once, an unusual memory type), so that the compiler keeps it out of
// line and its callers do not set up its stack frame on every call.

#if defined(__GNUC__) || defined(__clang__)
#define TAVO_RARELY_CALLED __attribute__((cold, noinline))
#else
#define TAVO_RARELY_CALLED
#endif
