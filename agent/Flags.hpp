#pragma once
// Command-line flags: -name value, -name=value, the same with two dashes, and
// switches that take no separate value (-name, -name=true, -name=false).
// Parsing stops at the first argument that is not a flag or after "--".

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "Error.hpp"

namespace certkeep {

class FlagSet {
public:
    enum class Kind { Text, Switch };
    enum class Outcome { Parsed, HelpRequested, Invalid };

    explicit FlagSet(std::string programName) : programName_(std::move(programName)) {}

    void addText(std::string name, std::string help, std::string* target);
    void addSwitch(std::string name, std::string help, bool* target);

    // Parses args (without the program name). Errors and help write their
    // message and the usage summary to diagnostics.
    Outcome parse(const std::vector<std::string>& args, std::ostream& diagnostics);

    // Arguments left after the flags.
    const std::vector<std::string>& remaining() const { return remaining_; }

    // "Usage of <program>:" and every flag in alphabetical order.
    std::string usage() const;

private:
    struct Flag {
        std::string name;
        std::string help;
        Kind kind;
        // Stores a value, or returns why it cannot.
        std::function<MaybeError(const std::string&)> set;
    };

    const Flag* find(const std::string& name) const;
    Outcome fail(const std::string& message, std::ostream& diagnostics) const;

    std::string programName_;
    std::vector<Flag> flags_;
    std::vector<std::string> remaining_;
};

}  // namespace certkeep
