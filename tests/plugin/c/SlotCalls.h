/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
/* Calling boundary objects from C by slot position, the way a host written
 * in C sees them: the object's first word points at its table of operations,
 * vtable[slot], slot 0 first; every operation takes the object first, in the
 * slots' calling convention (thiscall on 32-bit Windows). The library is
 * loaded with the platform's loader: LoadLibrary on Windows, dlopen
 * elsewhere. */
#ifndef TAVO_TESTS_SLOT_CALLS_H
#define TAVO_TESTS_SLOT_CALLS_H

#ifdef _WIN32
/* Lean, and without the service manager, whose StartService macro would
 * rename the C host objects' operation of that name. */
#define WIN32_LEAN_AND_MEAN
#define NOSERVICE
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "boundary/Boundary.h"

typedef void (*AnyFn)(void);
typedef struct {
    const AnyFn* vtable;
} BoundaryObject;

static AnyFn Slot(void* object, int slot) { return ((BoundaryObject*)object)->vtable[slot]; }

/* The type of an operation: result type and the arguments after the object,
 * in the slots' calling convention. */
#define OP(result, ...) result (TAVO_SLOT_CALL*)(void*, __VA_ARGS__)
#define OP0(result) result (TAVO_SLOT_CALL*)(void*)
#define CALL(object, slot, type, ...) ((type)Slot((object), (slot)))((object), __VA_ARGS__)
#define CALL0(object, slot, type) ((type)Slot((object), (slot)))(object)

static int failures = 0;

#define CHECK(condition)                                                     \
    do {                                                                     \
        if (!(condition)) {                                                  \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, \
                    #condition);                                             \
            ++failures;                                                      \
        }                                                                    \
    } while (0)

#define CHECK_TEXT(actual, expected)                                                          \
    do {                                                                                      \
        const char* actualText = (actual);                                                    \
        if (actualText == NULL || strcmp(actualText, (expected)) != 0) {                      \
            fprintf(stderr, "%s:%d: text \"%s\" expected \"%s\"\n", __FILE__, __LINE__,       \
                    actualText != NULL ? actualText : "(null)", (expected));                  \
            ++failures;                                                                       \
        }                                                                                     \
    } while (0)

typedef TavoGetInterfaceFactoryFn GetInterfaceFactoryFn;

/* The library under test: the build's own, or the file named on the command
 * line (the DLL as shipped). */
extern const char* tavo_library_path;

/* Loads the library and resolves its export; null (after a message) on failure. */
static GetInterfaceFactoryFn LoadExport(void** handle) {
    GetInterfaceFactoryFn export_function;
#ifdef _WIN32
    FARPROC symbol;
    *handle = (void*)LoadLibraryA(tavo_library_path);
    if (*handle == NULL) {
        fprintf(stderr, "LoadLibrary failed: error %lu\n", (unsigned long)GetLastError());
        return NULL;
    }
    symbol = GetProcAddress((HMODULE)*handle, TAVO_EXPORT_NAME);
#else
    void* symbol;
    *handle = dlopen(tavo_library_path, RTLD_NOW | RTLD_LOCAL);
    if (*handle == NULL) {
        fprintf(stderr, "dlopen failed: %s\n", dlerror());
        return NULL;
    }
    symbol = dlsym(*handle, TAVO_EXPORT_NAME);
#endif
    if (symbol == NULL) {
        fprintf(stderr, TAVO_EXPORT_NAME " not exported\n");
        return NULL;
    }
    /* Both loaders hand out an address that converts to the function's type;
     * copied, since ISO C has no conversion between the two kinds of pointer. */
    memcpy(&export_function, &symbol, sizeof export_function);
    return export_function;
}

/* Releases the handle of LoadExport; true when the loader accepted it. */
static inline bool UnloadLibrary(void* handle) {
#ifdef _WIN32
    return FreeLibrary((HMODULE)handle) != 0;
#else
    return dlclose(handle) == 0;
#endif
}

/* Whether the library is still mapped into the process. */
static inline bool LibraryStillLoaded(void) {
#ifdef _WIN32
    const char* name = tavo_library_path;
    const char* part;
    for (part = tavo_library_path; *part != '\0'; ++part) {
        if (*part == '/' || *part == '\\') name = part + 1;
    }
    return GetModuleHandleA(name) != NULL;
#else
    void* handle = dlopen(tavo_library_path, RTLD_NOW | RTLD_NOLOAD);
    if (handle != NULL) dlclose(handle);
    return handle != NULL;
#endif
}

#endif
