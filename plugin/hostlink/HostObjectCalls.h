#pragma once
// Functions that call objects made by the host. Such objects follow the slot
// layout of the boundary but carry no type information of this library (a
// host may be written in C or built by another compiler), so the sanitizer's
// dynamic-type check must not inspect them.

#if defined(__GNUC__) || defined(__clang__)
#define TAVO_CALLS_HOST_OBJECTS __attribute__((no_sanitize("vptr")))
#else
#define TAVO_CALLS_HOST_OBJECTS
#endif
