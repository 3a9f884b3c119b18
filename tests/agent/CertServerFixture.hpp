#pragma once
// The local certificate-server stand-in, run as a child process for a test
// suite. Its test certificates are made with openssl when it starts. A test
// program built for Windows runs under Wine, which cannot start the build
// machine's Python: there a wrapper on the build machine starts the stand-in
// and names its state folder in CERTKEEP_CERTSERVER_DIR.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.hpp"

namespace certkeep::testing {

class CertServer {
public:
    CertServer();

    int port() const { return port_; }
    // The port of the same calls on [::1]; 0 where the machine has no IPv6 loopback.
    int ipv6Port() const;
    std::filesystem::path pkiFile(const std::string& name) const { return dir_ / "pki" / name; }

    // Replaces the configured answers, keyed "METHOD /path".
    void setAnswers(const nlohmann::json& answers);
    void clearAnswers() { setAnswers(nlohmann::json::object()); }

    // The requests received so far, oldest first.
    std::vector<nlohmann::json> requests() const;
    void clearRequests();

    // Environment that points the agent at this server and trusts its CA.
    std::map<std::string, std::optional<std::string>> agentEnvironment() const;
    // The same applied to this process.
    void exportEnvironment() const;

private:
    std::filesystem::path dir_;
    std::unique_ptr<TempDir> ownDir_;  // when this process runs the stand-in
    std::unique_ptr<BackgroundProcess> process_;
    int port_ = 0;
};

// One stand-in shared by all tests of a test program, made at first use and
// stopped when the program ends.
CertServer& sharedCertServer();

}  // namespace certkeep::testing
