/*
 * Helpers behind the agent fixtures. Files are written into the fixture's working directory, and
 * the status file is decoded from the state's own path. The server fixture runs certkeep in that
 * directory with env_, either to its end or in the background.
 */
#include "AgentTest.hpp"

namespace certkeep::testing {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string certkeepProgram() { return CERTKEEP_PROGRAM; }

std::filesystem::path AgentTest::file(const std::string& name, const std::string& content) const {
    writeFile(work_ / name, content);
    return work_ / name;
}

std::filesystem::path AgentTest::stunnelConfig(int port) const {
    return file("tunnel.conf", "foreground = yes\npid =\n[panel]\nclient = yes\naccept = 127.0.0.1:" +
                                   std::to_string(port) + "\nconnect = 127.0.0.1:1\n");
}

nlohmann::json AgentTest::statusJson() const { return nlohmann::json::parse(readFile(state_.statusFile())); }

// Clears the shared server's answers and request log first, because the one server lives across
// all tests. env_ then takes the same variables that were exported.
void ServerTest::SetUp() {
    server().clearAnswers();
    server().clearRequests();
    server().exportEnvironment();
    env_ = server().agentEnvironment();
}

ProcessResult ServerTest::runCertkeep(const std::vector<std::string>& args) const {
    return runProcess(certkeepProgram(), args, {work_.path(), env_});
}

std::unique_ptr<BackgroundProcess> ServerTest::startCertkeep(const std::vector<std::string>& args,
                                                             const std::filesystem::path& errFile) const {
    return std::make_unique<BackgroundProcess>(certkeepProgram(), args, ProcessOptions{work_.path(), env_, errFile});
}

}  // namespace certkeep::testing
