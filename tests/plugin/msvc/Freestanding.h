// What the host needs from Windows and from a C runtime, without one: the
// kernel32 functions it imports, text output, and the memory functions the
// compiler may call.
#pragma once

#include <cstdint>

extern "C" {
__declspec(dllimport) void __stdcall ExitProcess(unsigned code);
__declspec(dllimport) int __stdcall FreeLibrary(void* module);
__declspec(dllimport) const char* __stdcall GetCommandLineA();
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) void* __stdcall GetProcessHeap();
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) void* __stdcall HeapAlloc(void* heap, unsigned long flags, std::uintptr_t bytes);
__declspec(dllimport) int __stdcall HeapFree(void* heap, unsigned long flags, void* memory);
__declspec(dllimport) void* __stdcall LoadLibraryA(const char* path);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, unsigned long size, unsigned long* written,
                                              void* overlapped);

void* memcpy(void* target, const void* source, std::uintptr_t size);
void* memset(void* target, int value, std::uintptr_t size);
int memcmp(const void* a, const void* b, std::uintptr_t size);
std::uintptr_t strlen(const char* text);
int strcmp(const char* a, const char* b);
}

namespace host {

// Writes to the standard output.
void Print(const char* text);
void PrintNumber(std::int32_t number);

bool StartsWith(const char* text, const char* prefix);

// The last word of the command line, without quotes: the library's path.
const char* LastArgument();

}  // namespace host
