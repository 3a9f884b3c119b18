/*
 * Turns tavo-host's argument list into HostOptions by matching each argument against two tables:
 * options that take a value, given as the next argument or after '=', and flags that take none.
 * Each matched entry's function stores its value or sets the action, so a later argument overrides
 * an earlier one, except -c, which accumulates. After the loop, help and version skip the conflict
 * checks, while listing or browsing is refused next to -c, --panel or --log-calls. UsageText
 * splices the default model name into the usage text.
 */
#include "HostOptions.h"

#include <string_view>

namespace tavo::host {

namespace {

// Split here so that UsageText can insert kDefaultModel right after "default: ".
constexpr const char* kUsageBeforeDefault =
    "usage: tavo-host [options]\n"
    "       tavo-host check [--model NAME] [--column N] [--json] [--strict] [--plugin PATH] FILE|-\n"
    "\n"
    "Loads the TAVO plug-in like the HMI runtime does, on a simulated panel, and\n"
    "runs the protocol's service console.\n"
    "\n"
    "  --model NAME       model family to configure (default: ";
constexpr const char* kUsageAfterDefault =
    ")\n"
    "  --plugin PATH      the plug-in file (default: libTAVO.so beside the program,\n"
    "                     else that of the same build; on Windows TAVO.dll beside it)\n"
    "  -c, --command LINE run one console command; repeatable; no interactive console\n"
    "  --panel FILE.json  the simulated panel's starting values and features\n"
    "  --log-calls FILE   write each device call the plug-in makes to FILE\n"
    "  --json             one JSON object per command result; --models and --types as JSON\n"
    "  --models           list the model families and exit\n"
    "  --types NAME       list the memory types of model family NAME and exit\n"
    "  --version          show this program's version and the plug-in's own identity\n"
    "  -h, --help         show this text\n"
    "\n"
    "Without -c the commands come from standard input, or, on a terminal, from an\n"
    "interactive console with line editing, history and Tab completion (quit, exit\n"
    "or Ctrl-D end it). Type help for the console's commands. Tag URIs read\n"
    "memType?index?datatype, for example: get T2?0?int\n"
    "\n"
    "check makes a tag of each specification in FILE (one per line, or column N of\n"
    "a CSV export) through the plug-in, as the runtime would, and warns where the\n"
    "runtime would silently drop or reinterpret text; exit status 1 on any error,\n"
    "2 with --strict on warnings.\n"
    "\n"
    "Exit status: 0 done, 1 a command was not recognised or the panel could not be\n"
    "set up, 2 bad command line.\n";

// An option that takes a value, as "--name value" or "--name=value".
struct ValueOption {
    std::string_view longName;
    std::string_view shortName;
    // Most entries copy the value into one field; --command appends instead, and --types also
    // switches the action.
    void (*store)(HostOptions&, const std::string&);
};

const ValueOption kValueOptions[] = {
    {"--model", "", [](HostOptions& o, const std::string& v) { o.model = v; }},
    {"--plugin", "", [](HostOptions& o, const std::string& v) { o.pluginPath = v; }},
    {"--command", "-c", [](HostOptions& o, const std::string& v) { o.commands.push_back(v); }},
    {"--panel", "", [](HostOptions& o, const std::string& v) { o.panelFile = v; }},
    {"--log-calls", "", [](HostOptions& o, const std::string& v) { o.callLogFile = v; }},
    {"--types", "",
     [](HostOptions& o, const std::string& v) {
         // The action and the family name come from the one option, so "--types Dulf" alone
         // selects Browse.
         o.action = HostAction::Browse;
         o.browseModel = v;
     }},
};

struct FlagOption {
    std::string_view longName;
    std::string_view shortName;
    void (*set)(HostOptions&);
};

const FlagOption kFlagOptions[] = {
    {"--models", "", [](HostOptions& o) { o.action = HostAction::ListModels; }},
    {"--json", "", [](HostOptions& o) { o.json = true; }},
    {"--help", "-h", [](HostOptions& o) { o.action = HostAction::Help; }},
    {"--version", "", [](HostOptions& o) { o.action = HostAction::Version; }},
};

// A short name is compared only when the row has one, so an empty shortName never matches
// anything.
bool Names(std::string_view argument, std::string_view longName, std::string_view shortName) {
    return argument == longName || (!shortName.empty() && argument == shortName);
}

}  // namespace

ParsedOptions ParseHostOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    HostOptions& options = parsed.options;
    bool listOrBrowse = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        std::string inlineValue;
        bool hasInlineValue = false;
        // Only "--" arguments are split, at the first '=': "--model=Dulf" gives argument "--model"
        // and value "Dulf", while "-c=x" stays whole and ends as an unknown option.
        if (const auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = std::string(argument.substr(equals + 1));
            argument = argument.substr(0, equals);
            hasInlineValue = true;
        }
        bool known = false;
        for (const ValueOption& option : kValueOptions) {
            if (!Names(argument, option.longName, option.shortName)) {
                continue;
            }
            if (!hasInlineValue) {
                // A value option as the last argument has nothing to take, so "tavo-host --model"
                // fails here.
                if (i + 1 >= argc) {
                    parsed.error = "option " + std::string(argument) + " needs a value";
                    return parsed;
                }
                // The next argument is taken even if it starts with '-', so "-c --json" runs the
                // command "--json".
                inlineValue = argv[++i];
            }
            option.store(options, inlineValue);
            known = true;
        }
        for (const FlagOption& option : kFlagOptions) {
            // A flag written with '=' is not matched, so "--json=1" falls through to the
            // unknown-option error.
            if (Names(argument, option.longName, option.shortName) && !hasInlineValue) {
                option.set(options);
                known = true;
            }
        }
        if (!known) {
            // argv[i] is reported whole, including any "=value" part.
            parsed.error = "unknown option " + std::string(argv[i]) + " (see --help)";
            return parsed;
        }
        // Remembered for the whole command line, whatever action a later argument sets.
        listOrBrowse = listOrBrowse || options.action == HostAction::ListModels || options.action == HostAction::Browse;
    }
    // Help and version return before the conflict checks, so "--models -c get --help" is accepted.
    if (options.action == HostAction::Help || options.action == HostAction::Version) {
        return parsed;
    }
    // Only the first conflict found is reported.
    if (listOrBrowse && !options.commands.empty()) {
        parsed.error = "-c cannot be combined with --models or --types";
    } else if (listOrBrowse && (!options.panelFile.empty() || !options.callLogFile.empty())) {
        parsed.error = "--panel and --log-calls apply to the console, not to --models or --types";
    }
    return parsed;
}

std::string UsageText() { return std::string(kUsageBeforeDefault) + kDefaultModel + kUsageAfterDefault; }

}  // namespace tavo::host
