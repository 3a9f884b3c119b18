#ifndef TAVO_BOUNDARY_CALLING_CONVENTION_H
#define TAVO_BOUNDARY_CALLING_CONVENTION_H
/* The calling convention of every slot, in both directions: the operations
 * of the library's objects that the host calls, and those of the host's
 * objects (host factory, services, device services) that the library calls.
 *
 * On 32-bit Windows a slot is called as thiscall: the object in ECX, the
 * other arguments on the stack from right to left, popped by the callee.
 * C++ compilers for that target give member functions this convention
 * already; C code that calls a slot, or that stands in for a host object,
 * must ask for it. Every other target has one convention, with the object
 * as the first argument. Usable from C and C++:
 *
 *     typedef bool (TAVO_SLOT_CALL *StartFn)(void* protocol);
 *     virtual bool TAVO_SLOT_CALL Start() = 0;
 */
#if defined(_WIN32) && defined(__i386__) && defined(__GNUC__)
#define TAVO_SLOT_CALL __attribute__((thiscall))
/* GCC applies thiscall to plain functions and function pointers as asked,
 * but warns that it is "used for non-class method" (-Wattributes under
 * -pedantic); for C code that warning is the rule, not a mistake. */
#pragma GCC diagnostic ignored "-Wattributes"
#else
#define TAVO_SLOT_CALL
#endif

#endif
