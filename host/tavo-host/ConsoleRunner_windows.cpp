// The interactive console on Windows: the console itself edits the line and
// keeps its history (arrow keys, F7), as in every console program; Ctrl-C
// drops the line being typed.
#include "ConsoleRunner.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

#include "Interrupts.h"

namespace tavo::host {

namespace {

constexpr wchar_t kEndOfInput = 0x1a;  // Ctrl-Z at the start of a line

enum class LineRead { Line, Interrupted, Ended };

// One line as typed, in UTF-8 and without its line end.
LineRead ReadConsoleLine(HANDLE input, std::string& line) {
    std::wstring typed;
    for (;;) {
        wchar_t buffer[512];
        DWORD got = 0;
        if (ReadConsoleW(input, buffer, static_cast<DWORD>(std::size(buffer)), &got, nullptr) == 0) {
            return GetLastError() == ERROR_OPERATION_ABORTED ? LineRead::Interrupted : LineRead::Ended;
        }
        if (got == 0) {  // Ctrl-C ends the read with nothing read
            return LineRead::Interrupted;
        }
        typed.append(buffer, got);
        if (typed.back() == L'\n') {
            break;
        }
    }
    if (typed.front() == kEndOfInput) {
        return LineRead::Ended;
    }
    while (!typed.empty() && (typed.back() == L'\n' || typed.back() == L'\r')) {
        typed.pop_back();
    }
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, typed.data(), static_cast<int>(typed.size()), nullptr, 0, nullptr, nullptr);
    line.assign(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, typed.data(), static_cast<int>(typed.size()), line.data(), size, nullptr, nullptr);
    return LineRead::Line;
}

}  // namespace

bool StandardInputIsInteractive() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void ConsoleRunner::RunInteractive() {
    const InterruptCatcher catcher;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    // Whole lines, echoed, with the console's editing keys and Ctrl-C as a signal.
    SetConsoleMode(input, mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    for (;;) {
        DiscardInterrupts();  // a Ctrl-C while a command ran has nothing left to drop
        std::fputs((PromptName() + std::string(kPromptEnd)).c_str(), stdout);
        std::fflush(stdout);
        std::string line;
        const LineRead read = ReadConsoleLine(input, line);
        if (read == LineRead::Ended) {
            std::fputc('\n', stdout);
            break;
        }
        if (read == LineRead::Interrupted || TakeInterrupt()) {
            std::fputs("^C\n", stdout);
            continue;
        }
        if (Run(line) == Outcome::Quit) {
            break;
        }
    }
    SetConsoleMode(input, mode);
}

}  // namespace tavo::host
