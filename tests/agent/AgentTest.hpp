#pragma once
// The base fixtures of the agent tests: a fresh working directory with an
// agent state whose status file lies in it, and, for the tests that talk to
// the certificate-server stand-in, that server with its answers and request
// log cleared before each test and the environment that points the agent at it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AgentState.hpp"
#include "CertServerFixture.hpp"
#include "ChildProcess.hpp"
#include "ProcessHelpers.hpp"

namespace certkeep::testing {

bool contains(const std::string& text, const std::string& part);

// The built certkeep program.
std::string certkeepProgram();

class AgentTest : public ::testing::Test {
protected:
    // Writes a file into the working directory and returns its path.
    std::filesystem::path file(const std::string& name, const std::string& content) const;
    // "tunnel.conf" for the real stunnel: in the foreground, listening on port.
    std::filesystem::path stunnelConfig(int port) const;
    // The state's status file, decoded.
    nlohmann::json statusJson() const;

    TempDir work_;
    AgentState state_{work_ / "status.json"};
};

using Environment = std::map<std::string, std::optional<std::string>>;

class ServerTest : public AgentTest {
protected:
    // Also exports the server's environment into this process, for the calls made in process.
    void SetUp() override;

    static CertServer& server() { return sharedCertServer(); }
    std::string pki(const std::string& name) const { return readFile(server().pkiFile(name)); }
    std::string pkiPath(const std::string& name) const { return server().pkiFile(name).string(); }

    // The built certkeep run to its end in the working directory with env_.
    ProcessResult runCertkeep(const std::vector<std::string>& args) const;
    // The same kept running, its standard error going to errFile.
    std::unique_ptr<BackgroundProcess> startCertkeep(const std::vector<std::string>& args,
                                                     const std::filesystem::path& errFile) const;

    Environment env_;  // changes to the inherited environment of started programs
};

}  // namespace certkeep::testing
