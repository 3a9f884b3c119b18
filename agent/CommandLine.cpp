/*
 * Defines the agent's flags from one table of text flags plus the saveAppCerts switch, each bound
 * to a member of the CommandLine that is passed in. After parsing, chooseCommand picks exactly one
 * command by a fixed order of rules. splitAtCommas turns the monitored-certificate list into paths
 * for the daemon.
 */
#include "CommandLine.hpp"

#include <array>

namespace certkeep {
namespace {

// Joins a flag name and its help text to the CommandLine string that receives its value.
struct TextFlagRow {
    const char* name;
    const char* help;
    std::string CommandLine::*member;
};

constexpr std::array kTextFlags{
    TextFlagRow{"genIdevId", "Generate IDevId certificate from the CSR file", &CommandLine::genIdevId},
    TextFlagRow{"enroll", "Enroll certificate from the CSR file", &CommandLine::enroll},
    TextFlagRow{"auth", "Authenticate the given idevid.crt with the server using the common name as device name",
                &CommandLine::auth},
    TextFlagRow{"idevid", "The idevid.crt file to use for authenticating enroll requests", &CommandLine::idevid},
    TextFlagRow{"idevidKey",
                "The private key of idevid.crt file to use to establish tls connection with the server for enrollment",
                &CommandLine::idevidKey},
    TextFlagRow{"engine", "The openssl engine to use for the enrollment", &CommandLine::engine},
    TextFlagRow{"monitoredCerts", "The command separated list of certificates to monitor for validity",
                &CommandLine::monitoredCerts},
    TextFlagRow{"gwip", "IP address of quon", &CommandLine::gwip},
    TextFlagRow{"stunnel", "The config file of stunnel to start", &CommandLine::stunnel},
};

constexpr const char* kSaveAppCertsName = "saveAppCerts";
// The switch's help text is the file name app_cert.pem.
constexpr const char* kSaveAppCertsHelp = "app_cert.pem";

}  // namespace

void defineFlags(FlagSet& flags, CommandLine& values) {
    // Each flag keeps a pointer into values, so values must outlive the parse.
    for (const auto& row : kTextFlags) flags.addText(row.name, row.help, &(values.*row.member));
    flags.addSwitch(kSaveAppCertsName, kSaveAppCertsHelp, &values.saveAppCerts);
}

Command chooseCommand(const CommandLine& v) {
    // genIdevId wins over every other flag given with it.
    if (!v.genIdevId.empty()) return GenIdevIdCommand{v.genIdevId};
    // An enrolment needs all three of enroll, idevid and idevidKey. With one of them missing, the
    // enrolment is skipped and the rules below are tried, so enroll plus auth runs the
    // authentication.
    if (!v.enroll.empty() && !v.idevid.empty() && !v.idevidKey.empty()) {
        // engine only matters inside a complete enrolment; given alone, it selects nothing.
        if (!v.engine.empty()) return EnrollWithEngineCommand{v.enroll, v.idevid, v.idevidKey, v.engine};
        return EnrollCommand{v.enroll, v.idevid, v.idevidKey};
    }
    if (!v.auth.empty()) return AuthDeviceCommand{v.auth};
    if (v.saveAppCerts) return SaveAppCertsCommand{};
    // The daemon needs both the certificate list and the stunnel file; gwip may stay empty.
    if (!v.monitoredCerts.empty() && !v.stunnel.empty()) {
        return DaemonCommand{splitAtCommas(v.monitoredCerts), v.stunnel, v.gwip};
    }
    return NoCommand{};
}

// For example "a,,b" gives "a", "", "b"; "a," gives "a", ""; and an empty list gives one empty
// item.
std::vector<std::string> splitAtCommas(std::string_view list) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        items.emplace_back(
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

}  // namespace certkeep
