// Parses arbitrary command lines (arguments separated by zero bytes) with the
// agent's ten flags and chooses the command. Every parsed command line is
// written out again as -name=value flags, which must parse to the same values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "CommandLine.hpp"
#include "Flags.hpp"
#include "FuzzSupport.h"

namespace {

using certkeep::CommandLine;
using certkeep::FlagSet;

// An Invalid outcome is accepted only if its diagnostics begin with one of these texts (see the
// loop in the Invalid case), so any new kind of parse error must add its prefix here.
constexpr const char* kMessagePrefixes[] = {"flag provided but not defined: -", "flag needs an argument: -",
                                            "bad flag syntax: ", "invalid boolean value \"", "invalid value \""};

// Gathers everything one parse leaves behind, so that the parse of the rewritten command line can
// be compared with the first one.
struct Parsed {
    FlagSet::Outcome outcome;
    CommandLine values;
    std::string diagnostics;
    std::vector<std::string> remaining;
    std::string usage;
};

// Builds a fresh FlagSet on every call, so nothing carries over from the fuzzed parse to the
// rewritten one. The diagnostics go to a string stream so that their text can be compared with the
// usage.
Parsed Parse(const std::vector<std::string>& args) {
    Parsed parsed{};
    FlagSet flags("certkeep");
    certkeep::defineFlags(flags, parsed.values);
    std::ostringstream diagnostics;
    parsed.outcome = flags.parse(args, diagnostics);
    parsed.diagnostics = diagnostics.str();
    parsed.remaining = flags.remaining();
    parsed.usage = flags.usage();
    return parsed;
}

// Pairs each text flag's name with a pointer into v. The pointers are valid only while v lives.
// The fixed order lets CheckSameValues match two lists by index. saveAppCerts is boolean and is
// handled by the callers.
std::vector<std::pair<std::string, const std::string*>> TextValues(const CommandLine& v) {
    return {{"genIdevId", &v.genIdevId},
            {"enroll", &v.enroll},
            {"auth", &v.auth},
            {"idevid", &v.idevid},
            {"idevidKey", &v.idevidKey},
            {"engine", &v.engine},
            {"monitoredCerts", &v.monitoredCerts},
            {"gwip", &v.gwip},
            {"stunnel", &v.stunnel}};
}

void CheckSameValues(const CommandLine& a, const CommandLine& b) {
    const auto left = TextValues(a);
    const auto right = TextValues(b);
    for (std::size_t i = 0; i < left.size(); ++i) fuzz::Check(*left[i].second == *right[i].second);
    fuzz::Check(a.saveAppCerts == b.saveAppCerts);
}

// Writes the text flags as --name=value and the boolean as -name=true/false, so both dash forms
// are parsed. For example, genIdevId "a b" becomes the single argument "--genIdevId=a b".
void CheckRewritten(const CommandLine& values) {
    std::vector<std::string> args;
    for (const auto& [name, value] : TextValues(values)) args.push_back("--" + name + "=" + *value);
    args.push_back(std::string("-saveAppCerts=") + (values.saveAppCerts ? "true" : "false"));
    const Parsed again = Parse(args);
    // Every rewritten argument must be taken as a flag, with none left over.
    fuzz::Check(again.outcome == FlagSet::Outcome::Parsed && again.remaining.empty());
    CheckSameValues(again.values, values);
}

// For a daemon command, the certificate list joined with commas must give back the flag text:
// ["a","b"] gives "a,b". Other commands are not checked.
void CheckCommand(const CommandLine& values) {
    const certkeep::Command command = certkeep::chooseCommand(values);
    if (const auto* daemon = std::get_if<certkeep::DaemonCommand>(&command)) {
        std::string joined;
        for (std::size_t i = 0; i < daemon->monitoredCerts.size(); ++i) {
            joined += (i == 0 ? "" : ",") + daemon->monitoredCerts[i];
        }
        fuzz::Check(joined == values.monitoredCerts);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = fuzz::SplitAtZero(fuzz::AsText(data, size));
    const Parsed parsed = Parse(args);
    switch (parsed.outcome) {
    case FlagSet::Outcome::Parsed:
        fuzz::Check(parsed.diagnostics.empty());
        // This guards the subtraction below, which takes the last remaining.size() arguments.
        // Leftover arguments must be exactly a suffix of the input.
        fuzz::Check(parsed.remaining.size() <= args.size());
        fuzz::Check(std::equal(parsed.remaining.begin(), parsed.remaining.end(),
                               args.end() - static_cast<std::ptrdiff_t>(parsed.remaining.size())));
        CheckRewritten(parsed.values);
        CheckCommand(parsed.values);
        break;
    // Asking for help prints the usage and nothing else.
    case FlagSet::Outcome::HelpRequested: fuzz::Check(parsed.diagnostics == parsed.usage); break;
    case FlagSet::Outcome::Invalid: {
        // A refusal ends with the usage and starts with a known message.
        fuzz::Check(parsed.diagnostics.ends_with(parsed.usage));
        bool known = false;
        for (const char* prefix : kMessagePrefixes) known = known || parsed.diagnostics.rfind(prefix, 0) == 0;
        fuzz::Check(known);
        break;
    }
    }
    return 0;
}
