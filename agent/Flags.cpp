/*
 * Registers named flags, each bound to a caller's variable through a setter closure, then parses
 * an argument list into them. parse walks args left to right, splits each into name and value,
 * looks the name up with find and calls that flag's setter. Any failure goes through fail, which
 * writes the message and usage() to diagnostics. The arguments after the last flag are copied into
 * remaining_ only when parsing succeeds. Targets given to addText and addSwitch are written during
 * parse, so they must still exist when it runs.
 */
#include "Flags.hpp"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

#include "Format.hpp"

namespace certkeep {
namespace {

// Templates filled by formatMessage; %q quotes the offending text, so a value with spaces or
// control characters stays visible in the message.
constexpr std::string_view kNotDefined = "flag provided but not defined: -%s";
constexpr std::string_view kNeedsArgument = "flag needs an argument: -%s";
constexpr std::string_view kBadSyntax = "bad flag syntax: %s";
constexpr std::string_view kInvalidBoolean = "invalid boolean value %q for -%s: %v";
constexpr std::string_view kInvalidValue = "invalid value %q for flag -%s: %v";
constexpr std::string_view kUsageHeader = "Usage of %s:\n";
constexpr std::string_view kBooleanParseError = "parse error";

struct BooleanSpelling {
    std::string_view text;
    bool value;
};

// The spellings a switch value may take.
constexpr std::array kBooleanSpellings{
    BooleanSpelling{"1", true},      BooleanSpelling{"t", true},      BooleanSpelling{"T", true},
    BooleanSpelling{"true", true},   BooleanSpelling{"TRUE", true},   BooleanSpelling{"True", true},
    BooleanSpelling{"0", false},     BooleanSpelling{"f", false},     BooleanSpelling{"F", false},
    BooleanSpelling{"false", false}, BooleanSpelling{"FALSE", false}, BooleanSpelling{"False", false},
};

// Checked only after lookup fails, so a flag registered as h or help takes that argument as its
// own.
bool isHelpName(const std::string& name) { return name == "h" || name == "help"; }

}  // namespace

// The closure keeps only the pointer, so target must outlive every parse call; text values are
// stored as given and never fail.
void FlagSet::addText(std::string name, std::string help, std::string* target) {
    flags_.push_back({std::move(name), std::move(help), Kind::Text, [target](const std::string& value) -> MaybeError {
                          *target = value;
                          return std::nullopt;
                      }});
}

void FlagSet::addSwitch(std::string name, std::string help, bool* target) {
    // Only these exact spellings pass, so "yes" or "on" fail, and the setter's error text becomes
    // the %v of kInvalidBoolean.
    flags_.push_back({std::move(name), std::move(help), Kind::Switch, [target](const std::string& value) -> MaybeError {
                          for (const auto& spelling : kBooleanSpellings) {
                              if (spelling.text == value) {
                                  *target = spelling.value;
                                  return std::nullopt;
                              }
                          }
                          return Error(std::string(kBooleanParseError));
                      }});
}

// Linear search; if two flags share a name, the one added first is found and the other is never
// set.
const FlagSet::Flag* FlagSet::find(const std::string& name) const {
    const auto found = std::find_if(flags_.begin(), flags_.end(), [&](const Flag& flag) { return flag.name == name; });
    return found == flags_.end() ? nullptr : &*found;
}

// Always returns Invalid, so callers can end parsing with a single return fail(...).
FlagSet::Outcome FlagSet::fail(const std::string& message, std::ostream& diagnostics) const {
    diagnostics << message << '\n' << usage();
    return Outcome::Invalid;
}

FlagSet::Outcome FlagSet::parse(const std::vector<std::string>& args, std::ostream& diagnostics) {
    std::size_t next = 0;
    while (next < args.size()) {
        const std::string& arg = args[next];
        // An empty argument, a lone "-" or any word not starting with '-' ends the flags and stays
        // in remaining.
        if (arg.size() < 2 || arg[0] != '-') break;
        std::size_t dashes = 1;
        if (arg[1] == '-') {
            dashes = 2;
            // A bare "--" is consumed and ends flag parsing, so the arguments after it stay in
            // remaining even when they start with '-'.
            if (arg.size() == 2) {
                ++next;
                break;
            }
        }
        std::string name = arg.substr(dashes);
        // Rejects "---x", "-=x" and a name left empty.
        if (name.empty() || name[0] == '-' || name[0] == '=') {
            return fail(formatMessage(kBadSyntax, {arg}), diagnostics);
        }
        ++next;
        bool hasValue = false;
        std::string value;
        // Searching from position 1 is enough because name[0] is already known not to be '=';
        // "-out=a=b" gives name out and value a=b.
        if (const auto equals = name.find('=', 1); equals != std::string::npos) {
            value = name.substr(equals + 1);
            hasValue = true;
            name.resize(equals);
        }
        const Flag* flag = find(name);
        if (flag == nullptr) {
            if (isHelpName(name)) {
                diagnostics << usage();
                return Outcome::HelpRequested;
            }
            return fail(formatMessage(kNotDefined, {name}), diagnostics);
        }
        if (flag->kind == Kind::Switch) {
            // A switch never takes the next argument: "-v false" sets v to true, and "false" then
            // ends parsing as the first remaining argument.
            if (!hasValue) value = "true";
            if (auto failure = flag->set(value)) {
                return fail(formatMessage(kInvalidBoolean, {value, name, *failure}), diagnostics);
            }
            continue;
        }
        // A text flag takes the next argument whatever it looks like, so "-out -v" stores "-v" in
        // out.
        if (!hasValue && next < args.size()) {
            value = args[next++];
            hasValue = true;
        }
        if (!hasValue) return fail(formatMessage(kNeedsArgument, {name}), diagnostics);
        if (auto failure = flag->set(value)) {
            return fail(formatMessage(kInvalidValue, {value, name, *failure}), diagnostics);
        }
    }
    // Reached at the first non-flag or when args run out; a failed parse returns earlier and
    // leaves remaining_ as it was.
    remaining_.assign(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
    return Outcome::Parsed;
}

std::string FlagSet::usage() const {
    // Sorts pointers, so flags_ keeps the registration order that find depends on.
    std::vector<const Flag*> sorted;
    for (const auto& flag : flags_) sorted.push_back(&flag);
    std::sort(sorted.begin(), sorted.end(), [](const Flag* a, const Flag* b) { return a->name < b->name; });
    std::string text = formatMessage(kUsageHeader, {programName_});
    for (const Flag* flag : sorted) {
        std::string line = "  -" + flag->name;
        if (flag->kind == Kind::Text) line += " string";
        // Short entries keep their help on the same line.
        line += line.size() <= 4 ? "\t" : "\n    \t";
        // Line ends in help text get the same indent as the first help line, so "a\nb" becomes
        // "a\n    \tb".
        for (const char c : flag->help) line += c == '\n' ? std::string("\n    \t") : std::string(1, c);
        text += line + "\n";
    }
    return text;
}

}  // namespace certkeep
