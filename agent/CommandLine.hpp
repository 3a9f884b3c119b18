#pragma once
// The agent's ten flags and the choice of the one command an invocation runs.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Flags.hpp"

namespace certkeep {

struct CommandLine {
    std::string genIdevId;
    std::string enroll;
    std::string auth;
    std::string idevid;
    std::string idevidKey;
    std::string engine;
    std::string monitoredCerts;
    std::string gwip;
    std::string stunnel;
    bool saveAppCerts = false;
};

void defineFlags(FlagSet& flags, CommandLine& values);

struct NoCommand {};
struct GenIdevIdCommand {
    std::string csrFile;
};
struct EnrollCommand {
    std::string csrFile;
    std::string idevidCertFile;
    std::string idevidKeyFile;
};
struct EnrollWithEngineCommand {
    std::string csrFile;
    std::string idevidCertFile;
    std::string idevidKeyFile;
    std::string engine;
};
struct AuthDeviceCommand {
    std::string authFile;
};
struct SaveAppCertsCommand {};
struct DaemonCommand {
    std::vector<std::string> monitoredCerts;
    std::string stunnel;
    std::string gwip;
};

using Command = std::variant<NoCommand, GenIdevIdCommand, EnrollCommand, EnrollWithEngineCommand, AuthDeviceCommand,
                             SaveAppCertsCommand, DaemonCommand>;

// The first rule that matches; flags given with an empty value count as absent.
Command chooseCommand(const CommandLine& values);

// Splits at every comma; blanks stay and empty items are kept.
std::vector<std::string> splitAtCommas(std::string_view list);

}  // namespace certkeep
