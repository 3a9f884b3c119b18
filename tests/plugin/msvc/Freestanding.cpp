// The host's own small runtime: no C runtime is linked, so the compiler's
// memory functions, the console output and the entry's arguments are here.
#include "Freestanding.h"

extern "C" {
// The linker asks for this symbol in every program that uses floating point.
int _fltused = 0;

// A pure virtual function called through a table: never by this host.
int __cdecl _purecall() {
    host::Print("pure virtual function called\n");
    ExitProcess(3);
    return 0;
}

void* memcpy(void* target, const void* source, std::uintptr_t size) {
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    while (size-- != 0) {
        *to++ = *from++;
    }
    return target;
}

void* memset(void* target, int value, std::uintptr_t size) {
    auto* to = static_cast<volatile unsigned char*>(target);
    while (size-- != 0) {
        *to++ = static_cast<unsigned char>(value);
    }
    return target;
}

int memcmp(const void* a, const void* b, std::uintptr_t size) {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (; size != 0; --size, ++left, ++right) {
        if (*left != *right) {
            return *left < *right ? -1 : 1;
        }
    }
    return 0;
}

std::uintptr_t strlen(const char* text) {
    std::uintptr_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

int strcmp(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}
}

// The host allocates nothing that the library frees, nor the reverse: the
// library's objects go back through their own slot 0.
void* operator new(unsigned size) { return HeapAlloc(GetProcessHeap(), 0, size); }
void operator delete(void* memory) noexcept { HeapFree(GetProcessHeap(), 0, memory); }
void operator delete(void* memory, unsigned) noexcept { HeapFree(GetProcessHeap(), 0, memory); }

namespace host {

void Print(const char* text) {
    unsigned long written = 0;
    WriteFile(GetStdHandle(static_cast<unsigned long>(-11)), text, static_cast<unsigned long>(strlen(text)), &written,
              nullptr);
}

void PrintNumber(std::int32_t number) {
    char digits[24];
    int at = sizeof digits - 1;
    digits[at] = '\0';
    const bool negative = number < 0;
    std::uint32_t rest = negative ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
    do {
        digits[--at] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative) {
        digits[--at] = '-';
    }
    Print(digits + at);
}

bool StartsWith(const char* text, const char* prefix) {
    if (text == nullptr) {
        return false;
    }
    while (*prefix != '\0') {
        if (*text++ != *prefix++) {
            return false;
        }
    }
    return true;
}

const char* LastArgument() {
    static char argument[520];
    const char* line = GetCommandLineA();
    const char* start = nullptr;
    while (*line != '\0') {
        while (*line == ' ' || *line == '\t') {
            ++line;
        }
        if (*line == '\0') {
            break;
        }
        start = line;
        if (*line == '"') {
            ++line;
            while (*line != '\0' && *line != '"') {
                ++line;
            }
            if (*line == '"') {
                ++line;
            }
        } else {
            while (*line != '\0' && *line != ' ' && *line != '\t') {
                ++line;
            }
        }
        std::uintptr_t length = 0;
        for (const char* at = start; at != line && length + 1 < sizeof argument; ++at) {
            if (*at != '"') {
                argument[length++] = *at;
            }
        }
        argument[length] = '\0';
    }
    return start != nullptr ? argument : "";
}

}  // namespace host
