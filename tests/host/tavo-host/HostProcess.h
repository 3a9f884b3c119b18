#pragma once
// Running the built tavo-host as a child process: with arguments and a
// standard input, or on a pseudo-terminal.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavo::testing {

struct HostRun {
    int exitStatus = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs tavo-host with `arguments`, feeding `input` to its standard input.
HostRun RunHost(const std::vector<std::string>& arguments, const std::string& input = "");

// The lines of an output, without their line feeds.
std::vector<std::string> OutputLines(const std::string& out);

// The objects of a --json output, one a line.
std::vector<nlohmann::json> JsonLines(const std::string& out);

// `arguments` followed by -c LINE for each line.
std::vector<std::string> WithCommands(std::vector<std::string> arguments, const std::vector<std::string>& lines);

// A file in a directory of its own, both removed when the object goes.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& text = "");
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return path_; }
    std::string Read() const;

private:
    std::string directory_;
    std::string path_;
};

// tavo-host on a pseudo-terminal: keys are typed, the screen is read back.
class HostTerminal {
public:
    // The program's state folder (XDG_STATE_HOME) is `stateHome`, or one of
    // the object's own.
    explicit HostTerminal(const std::vector<std::string>& arguments, const std::string& stateHome = "");
    ~HostTerminal();
    HostTerminal(const HostTerminal&) = delete;
    HostTerminal& operator=(const HostTerminal&) = delete;

    void Type(const std::string& keys);
    // Reads until `text` has appeared `occurrences` times in all output so
    // far; false when the program ends or stays silent too long first.
    bool WaitFor(const std::string& text, int occurrences = 1);
    // Waits for the program to end; its exit status, or -1.
    int Wait();
    const std::string& Screen() const { return screen_; }

private:
    ScratchFile ownStateHome_;
    int master_ = -1;
    int pid_ = -1;
    std::string screen_;
};

}  // namespace tavo::testing
