/*
 * Runs one invocation of the agent. It loads the .env file, binds each flag to a field of a
 * CommandLine and parses the arguments. It then turns the parsed values into one Command and runs
 * it through CommandRunner with std::visit. The parse has to finish before chooseCommand reads the
 * values, because only the parse fills them in.
 */
#include "AgentMain.hpp"

#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.hpp"
#include "Daemon.hpp"
#include "Enrollment.hpp"
#include "EnvFile.hpp"
#include "IdentityCommands.hpp"

namespace certkeep {
namespace {

constexpr const char* kEnvFile = ".env";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Each command's runner gives the exit status; fatal errors end the process before.
struct CommandRunner {
    int operator()(const NoCommand&) const { return 0; }
    int operator()(const GenIdevIdCommand& c) const {
        handleGenIdevId(c.csrFile);
        return 0;
    }
    int operator()(const EnrollCommand& c) const {
        handleEnrollCert(c.csrFile, c.idevidCertFile, c.idevidKeyFile);
        return 0;
    }
    int operator()(const EnrollWithEngineCommand& c) const {
        handleEnrollCertWithOpensslEngine(c.csrFile, c.idevidCertFile, c.idevidKeyFile, c.engine);
        return 0;
    }
    int operator()(const AuthDeviceCommand& c) const {
        handleAuthDevice(c.authFile);
        return 0;
    }
    // A list that could not be fetched is a failure here, not in the daemon's pass.
    int operator()(const SaveAppCertsCommand&) const { return handleSaveAppCert() ? 0 : kExitFailure; }
    int operator()(const DaemonCommand& c) const { runDaemon(c.monitoredCerts, c.stunnel, c.gwip); }
};
}  // namespace

int runAgent(int argc, char** argv) {
    loadEnvFile(kEnvFile);
    CommandLine values;
    // The program name comes from argv[0], or "certkeep" when argc is 0 and there is no argv[0].
    FlagSet flags(argc > 0 ? argv[0] : "certkeep");
    defineFlags(flags, values);
    // Skips the program name; with argc 0 the range runs from argv to argv and is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    switch (flags.parse(args, std::cerr)) {
    // The parser has already written help or error text to std::cerr; here it only becomes the
    // exit status.
    case FlagSet::Outcome::HelpRequested: return 0;
    case FlagSet::Outcome::Invalid: return kExitUsage;
    case FlagSet::Outcome::Parsed: break;
    }
    return std::visit(CommandRunner{}, chooseCommand(values));
}

}  // namespace certkeep
