#pragma once
// The command line of tavo-host.

#include <string>
#include <vector>

namespace tavo::host {

// A family with many memory types: clock, network, display and device values.
inline constexpr const char* kDefaultModel = "Dulf";

enum class HostAction {
    Console,     // run the service console (commands, standard input or interactive)
    ListModels,  // list the model families
    Browse,      // list the memory types of one family
    Help,
    Version,  // the program's version and the loaded plug-in's identity
};

struct HostOptions {
    HostAction action = HostAction::Console;
    std::string pluginPath;  // empty: the library built next to the program
    std::string model = kDefaultModel;
    std::vector<std::string> commands;  // -c, in the order given
    std::string browseModel;
    bool json = false;
    std::string panelFile;    // --panel: the panel's starting values and features
    std::string callLogFile;  // --log-calls: where the device calls go
};

struct ParsedOptions {
    HostOptions options;
    std::string error;  // empty when the command line was accepted
};

ParsedOptions ParseHostOptions(int argc, const char* const* argv);

std::string UsageText();

}  // namespace tavo::host
