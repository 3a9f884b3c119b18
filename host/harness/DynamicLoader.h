#pragma once
// The platform's dynamic loader, reduced to what loading the plug-in needs:
// dlopen and dlsym on POSIX systems, LoadLibrary and GetProcAddress on
// Windows.

#include <filesystem>
#include <string>

namespace tavo::harness::loader {

using AnyFunction = void (*)();

// The library at `path` (absolute), or null with the loader's reason.
void* Open(const std::filesystem::path& path, std::string& reason);
// The exported function of that name, or null.
AnyFunction Function(void* library, const char* name);
void Close(void* library);
// The file of the running program; empty when it cannot be found out.
std::filesystem::path RunningProgram();

}  // namespace tavo::harness::loader
