#pragma once
// Output conventions of the agent: results go to standard output one line each,
// everything else is a log line on standard error with the local date and time.

#include <initializer_list>
#include <string>
#include <string_view>

#include "Format.hpp"

namespace certkeep {

// "2026/12/15 10:26:18 " for the current local time.
std::string logPrefix();

// Writes one log line; a line end is added when the message lacks one.
void logLine(std::string_view message);

void logPrintf(std::string_view format, std::initializer_list<FmtArg> args);
// Operands separated by single spaces.
void logPrintln(std::initializer_list<FmtArg> operands);

// A fatal error: one log line, then exit status 1 at once.
[[noreturn]] void fatalf(std::string_view format, std::initializer_list<FmtArg> args);
[[noreturn]] void fatalln(std::initializer_list<FmtArg> operands);

// Bytes from another program, passed on to standard error unchanged.
void copyToStandardError(std::string_view bytes);

// A result line on standard output: operands separated by single spaces.
void printResult(std::initializer_list<FmtArg> operands);

}  // namespace certkeep
