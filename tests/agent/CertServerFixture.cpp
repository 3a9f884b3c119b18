#include "CertServerFixture.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "ProcessHelpers.hpp"
#include "platform/Environment.hpp"

namespace certkeep::testing {

CertServer::CertServer() {
    const auto portFile = [this] { return dir_ / "port"; };
    if (const auto given = platform::lookupEnv("CERTKEEP_CERTSERVER_DIR")) {
        dir_ = *given;
        port_ = std::stoi(readFile(portFile()));
        return;
    }
#ifdef _WIN32
    throw std::runtime_error("CERTKEEP_CERTSERVER_DIR names no running certificate-server stand-in");
#else
    ownDir_ = std::make_unique<TempDir>();
    dir_ = ownDir_->path();
    process_ = std::make_unique<BackgroundProcess>(CERTKEEP_PYTHON,
                                                   std::vector<std::string>{CERTSERVER_SCRIPT, dir_.string()});
    // Making the test certificates takes a moment; give up after a generous bound.
    for (int attempt = 0; attempt < 600 && !std::filesystem::exists(portFile()); ++attempt) {
        if (!process_->running()) throw std::runtime_error("certificate server stand-in ended early");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    port_ = std::stoi(readFile(portFile()));
#endif
}

int CertServer::ipv6Port() const {
    std::error_code absent;
    // The error_code overload keeps a failed check from throwing, and without a port6 file the
    // result is 0.
    if (!std::filesystem::exists(dir_ / "port6", absent)) return 0;
    return std::stoi(readFile(dir_ / "port6"));
}

void CertServer::setAnswers(const nlohmann::json& answers) {
    const auto target = dir_ / "answers.json";
    writeFile(target.string() + ".tmp", answers.dump());
    // The new answers appear under their final name only once they are fully written.
    std::filesystem::rename(target.string() + ".tmp", target);
}

std::vector<nlohmann::json> CertServer::requests() const {
    std::vector<nlohmann::json> entries;
    std::ifstream log(dir_ / "requests.jsonl");
    for (std::string line; std::getline(log, line);) {
        // Each line holds one JSON object. Blank lines are skipped, and a missing log yields no
        // entries.
        if (!line.empty()) entries.push_back(nlohmann::json::parse(line));
    }
    return entries;
}

void CertServer::clearRequests() {
    std::error_code ignored;
    std::filesystem::remove(dir_ / "requests.jsonl", ignored);
}

std::map<std::string, std::optional<std::string>> CertServer::agentEnvironment() const {
    return {
        {"SERVER_HOST", "127.0.0.1"},
        {"SERVER_PORT", std::to_string(port_)},
        {"SSL_CERT_FILE", pkiFile("ca.pem").string()},
        {"SSL_CERT_DIR", std::nullopt},
    };
}

void CertServer::exportEnvironment() const {
    for (const auto& [name, value] : agentEnvironment()) setEnv(name, value);
}

CertServer& sharedCertServer() {
    // Built on the first call and kept until exit, so all tests share one server and its answer
    // and request files.
    static CertServer server;
    return server;
}

}  // namespace certkeep::testing
