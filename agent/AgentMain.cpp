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
constexpr int kExitUsage = 2;

struct CommandRunner {
    void operator()(const NoCommand&) const {}
    void operator()(const GenIdevIdCommand& c) const { handleGenIdevId(c.csrFile); }
    void operator()(const EnrollCommand& c) const { handleEnrollCert(c.csrFile, c.idevidCertFile, c.idevidKeyFile); }
    void operator()(const EnrollWithEngineCommand& c) const {
        handleEnrollCertWithOpensslEngine(c.csrFile, c.idevidCertFile, c.idevidKeyFile, c.engine);
    }
    void operator()(const AuthDeviceCommand& c) const { handleAuthDevice(c.authFile); }
    void operator()(const SaveAppCertsCommand&) const { handleSaveAppCert(); }
    void operator()(const DaemonCommand& c) const { runDaemon(c.monitoredCerts, c.stunnel, c.gwip); }
};

}  // namespace

int runAgent(int argc, char** argv) {
    loadEnvFile(kEnvFile);
    CommandLine values;
    FlagSet flags(argc > 0 ? argv[0] : "certkeep");
    defineFlags(flags, values);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    switch (flags.parse(args, std::cerr)) {
    case FlagSet::Outcome::HelpRequested: return 0;
    case FlagSet::Outcome::Invalid: return kExitUsage;
    case FlagSet::Outcome::Parsed: break;
    }
    std::visit(CommandRunner{}, chooseCommand(values));
    return 0;
}

}  // namespace certkeep
