/* Calling boundary objects from C by slot position, the way a host written
 * in C sees them: the object's first word points at its table of operations,
 * vtable[slot], slot 0 first; every operation takes the object first. */
#ifndef TAVO_TESTS_SLOT_CALLS_H
#define TAVO_TESTS_SLOT_CALLS_H

#include <dlfcn.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "boundary/CallingConvention.h"
#include "boundary/ControlCode.h"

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

typedef void* (*GetInterfaceFactoryFn)(void);

/* Loads the library and resolves its export; exits with status 1 on failure. */
static GetInterfaceFactoryFn LoadExport(void** handle) {
    GetInterfaceFactoryFn export_function;
    void* symbol;
    *handle = dlopen(TAVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (*handle == NULL) {
        fprintf(stderr, "dlopen failed: %s\n", dlerror());
        return NULL;
    }
    symbol = dlsym(*handle, "GetInterfaceFactory");
    if (symbol == NULL) {
        fprintf(stderr, "GetInterfaceFactory not exported\n");
        return NULL;
    }
    /* POSIX guarantees that a data pointer from dlsym converts to a function pointer. */
    memcpy(&export_function, &symbol, sizeof export_function);
    return export_function;
}

#endif
