// tavo-host: a stand-in for the HMI runtime. It loads the TAVO plug-in with
// the dynamic loader, sets up one panel on the simulated device services and
// runs the protocol's service console; it also browses the model families.
#include <cstdio>
#include <string>

#include "CallLogFile.h"
#include "ConsoleRunner.h"
#include "HostOptions.h"
#include "LibraryDescription.h"
#include "PanelSession.h"
#include "PanelStateFile.h"
#include "TagBrowser.h"
#include "TagListCheck.h"
#include "VersionReport.h"

namespace {

// Process exit statuses: 2 is kept for the option errors that ParseHostOptions reports, and 1 is
// used for any other failure.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Prints the message on standard error with the program prefix and hands back the status, so a
// caller can write return Fail(...).
int Fail(const std::string& message, int status = kExitFailed) {
    std::fprintf(stderr, "tavo-host: %s\n", message.c_str());
    return status;
}

constexpr int kJsonIndent = 2;

// An empty pluginPath falls back to DefaultPluginPath.
std::string PluginPath(const tavo::host::HostOptions& options) {
    return options.pluginPath.empty() ? tavo::host::DefaultPluginPath() : options.pluginPath;
}

// One line on standard error when the plug-in file is not of the catalogue
// this program lists.
void WarnOnCatalogueMismatch(const std::string& plugin) {
    if (const auto warning = tavo::host::CatalogueMismatch(plugin)) {
        std::fprintf(stderr, "tavo-host: %s\n", warning->c_str());
    }
}

// Serves both the family list and one family's memory types, printed either as JSON with a
// two-space indent or as a text table. Neither path loads the plug-in; it only warns on a
// catalogue mismatch.
int Browse(const tavo::host::HostOptions& options) {
    WarnOnCatalogueMismatch(PluginPath(options));
    if (options.action == tavo::host::HostAction::ListModels) {
        std::fputs(options.json ? (tavo::host::ModelFamiliesJson().dump(kJsonIndent) + "\n").c_str()
                                : tavo::host::ModelFamiliesTable().c_str(),
                   stdout);
        return kExitDone;
    }
    const tavo::host::ModelFamily* family = tavo::host::FindModelFamily(options.browseModel);
    if (family == nullptr) {
        return Fail(tavo::host::kUnknownModelFamily + options.browseModel + " (see --models)");
    }
    // ordered_json keeps model ahead of memoryTypes in the output.
    const nlohmann::ordered_json json = {{"model", family->name},
                                         {"memoryTypes", tavo::host::MemoryTypesJson(*family)}};
    std::fputs(options.json ? (json.dump(kJsonIndent) + "\n").c_str() : tavo::host::MemoryTypesTable(*family).c_str(),
               stdout);
    return kExitDone;
}

// VersionReport fills either text or error, and only the text goes to standard output.
int ShowVersion(const tavo::host::HostOptions& options) {
    std::string text;
    std::string error;
    if (!tavo::host::VersionReport(PluginPath(options), text, error)) {
        return Fail(error);
    }
    std::fputs(text.c_str(), stdout);
    return kExitDone;
}

int RunConsole(const tavo::host::HostOptions& options) {
    // The model is checked against the known families before anything is opened, so a wrong name
    // fails without loading the plug-in.
    if (tavo::host::FindModelFamily(options.model) == nullptr) {
        return Fail(tavo::host::kUnknownModelFamily + options.model + " (see --models)");
    }
    const std::string plugin = PluginPath(options);
    tavo::host::PanelSession session;
    std::string error;
    // The panel file and the call log are set up on the panel before the session is opened. A bad
    // file therefore ends the run before the plug-in is opened.
    if (!options.panelFile.empty() && !tavo::sim::ApplyPanelStateFile(options.panelFile, session.Panel(), error)) {
        return Fail("panel file " + error);
    }
    tavo::host::CallLogFile callLog;
    if (!options.callLogFile.empty() && !callLog.Open(options.callLogFile, session.Panel().Log(), error)) {
        return Fail(error);
    }
    if (!session.Open(plugin, options.model, error)) {
        return Fail(error);
    }
    WarnOnCatalogueMismatch(plugin);
    tavo::host::HostConsole host(session.Protocol(), options.model,
                                 options.json ? tavo::host::OutputMode::Json : tavo::host::OutputMode::Text);
    host.SetPanel(&session.Panel());
    tavo::host::ConsoleRunner console(host);
    // Commands given as options come first; otherwise piped input is run as a script. Only a
    // terminal gets the greeting and the interactive loop, and that loop's outcome leaves allDone
    // true.
    bool allDone = true;
    if (!options.commands.empty()) {
        allDone = console.RunLines(options.commands);
    } else if (!tavo::host::StandardInputIsInteractive()) {
        allDone = console.RunStream(stdin);
    } else {
        std::printf("TAVO on a simulated %s panel. Type help for the commands, quit to leave.\n",
                    options.model.c_str());
        console.RunInteractive();
    }
    // A failed command or a recorded call-log failure gives status 1. For example, if every line
    // is done but the log failed, the status is still 1.
    return allDone && callLog.Failure().empty() ? kExitDone : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // The check subcommand bypasses option parsing. It gets argv shifted by one, so "check" sits
    // where the program name was.
    if (argc > 1 && std::string(argv[1]) == "check") {
        return tavo::host::RunTagListCheck(argc - 1, argv + 1);
    }
    const tavo::host::ParsedOptions parsed = tavo::host::ParseHostOptions(argc, argv);
    if (!parsed.error.empty()) {
        return Fail(parsed.error, kExitUsage);
    }
    switch (parsed.options.action) {
    case tavo::host::HostAction::Help: std::fputs(tavo::host::UsageText().c_str(), stdout); return kExitDone;
    case tavo::host::HostAction::Version: return ShowVersion(parsed.options);
    case tavo::host::HostAction::ListModels:
    case tavo::host::HostAction::Browse: return Browse(parsed.options);
    case tavo::host::HostAction::Console: break;
    }
    return RunConsole(parsed.options);
}
