/*
 * Feeds lines to HostConsole::Execute. Run trims each line, skips blank lines and lines starting
 * with '#', stops on a quit word, and reports unrecognised commands on standard error. RunLines
 * and RunStream call Run for each line and keep going after an unrecognised one, returning false
 * if any was unrecognised. RunStream reads byte by byte, so lines have no length limit, and it
 * refuses any line that holds a NUL.
 */
#include "ConsoleRunner.h"

#include <cstdio>
#include <string>

namespace tavo::host {

namespace {

constexpr const char* kNulInLine = "a line that holds a NUL byte was not run";

}  // namespace

std::string_view ConsoleRunner::Trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // Trims from both ends: "  get x\r\n" becomes "get x".
    return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

ConsoleRunner::ConsoleRunner(HostConsole& console) : console_(console) {}

std::string ConsoleRunner::PromptName() const { return "TAVO " + console_.Model(); }

ConsoleRunner::Outcome ConsoleRunner::Run(const std::string& line) {
    const std::string_view command = Trimmed(line);
    if (command.empty() || command.front() == '#') {
        return Outcome::Skipped;
    }
    for (std::string_view word : kQuitWords) {
        if (command == word) {
            return Outcome::Quit;
        }
    }
    // Execute takes a std::string, so the trimmed view is copied here.
    const std::string sent(command);
    if (!console_.Execute(sent)) {
        std::fprintf(stderr, "tavo-host: command not recognised: %s\n", sent.c_str());
        return Outcome::NotRecognised;
    }
    return Outcome::Done;
}

bool ConsoleRunner::RunLines(const std::vector<std::string>& lines) {
    bool allRecognised = true;
    for (const std::string& line : lines) {
        const Outcome outcome = Run(line);
        if (outcome == Outcome::Quit) {
            break;
        }
        // An unrecognised line only lowers the result; the lines after it still run.
        allRecognised = allRecognised && outcome != Outcome::NotRecognised;
    }
    return allRecognised;
}

bool ConsoleRunner::RunStream(std::FILE* input) {
    bool allRecognised = true;
    std::string line;
    for (;;) {
        // A line of any length; the last one may lack its line feed.
        const int next = std::getc(input);
        if (next != EOF) {
            line.push_back(static_cast<char>(next));
            if (next != '\n') {
                continue;
            }
        } else if (line.empty()) {
            break;
        }
        if (line.find('\0') != std::string::npos) {
            // Everything after the NUL would be lost on the way to the plug-in.
            std::fprintf(stderr, "tavo-host: %s\n", kNulInLine);
            allRecognised = false;
        } else {
            const Outcome outcome = Run(line);
            if (outcome == Outcome::Quit) {
                break;
            }
            allRecognised = allRecognised && outcome != Outcome::NotRecognised;
        }
        line.clear();
        // A line run at end of input was the last one, so the loop stops here.
        if (next == EOF) {
            break;
        }
    }
    return allRecognised;
}

}  // namespace tavo::host
