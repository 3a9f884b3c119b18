#include "platform/Environment.hpp"

#include <cstdlib>

namespace certkeep::platform {

std::optional<std::string> lookupEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string getEnv(const std::string& name) { return lookupEnv(name).value_or(""); }

void setEnvUnlessSet(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 0); }

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace certkeep::platform
