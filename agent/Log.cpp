/*
 * Formats and writes the agent's output: log lines get a local-time prefix and a line end and go
 * to standard error, result lines go to standard output, and the fatal calls log and then end the
 * process with status 1. Every write goes through one process-wide mutex and is flushed at once,
 * so lines from concurrent threads never interleave.
 */
#include "Log.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/Environment.hpp"

namespace certkeep {
namespace {

// Keeps lines from concurrent writers whole.
std::mutex& outputLock() {
    static std::mutex lock;
    return lock;
}

void writeWhole(std::FILE* stream, std::string_view text) {
    const std::lock_guard<std::mutex> hold(outputLock());
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

std::string logPrefix() {
    const std::tm local = platform::localTimeNow();
    std::array<char, 32> buffer{};
    std::strftime(buffer.data(), buffer.size(), "%Y/%m/%d %H:%M:%S ", &local);
    return buffer.data();
}

void logLine(std::string_view message) {
    std::string line = logPrefix();
    line += message;
    if (line.back() != '\n') line += '\n';
    writeWhole(stderr, line);
}

void logPrintf(std::string_view format, std::initializer_list<FmtArg> args) { logLine(formatMessage(format, args)); }

void logPrintln(std::initializer_list<FmtArg> operands) { logLine(joinOperands(operands)); }

void fatalf(std::string_view format, std::initializer_list<FmtArg> args) {
    logPrintf(format, args);
    std::fflush(stdout);
    // _Exit runs no exit handlers and need not flush streams, so standard output is flushed by
    // hand just before it.
    std::_Exit(1);
}

void fatalln(std::initializer_list<FmtArg> operands) {
    logPrintln(operands);
    std::fflush(stdout);
    std::_Exit(1);
}

void copyToStandardError(std::string_view bytes) { writeWhole(stderr, bytes); }

void printResult(std::initializer_list<FmtArg> operands) { writeWhole(stdout, joinOperands(operands) + "\n"); }

}  // namespace certkeep
