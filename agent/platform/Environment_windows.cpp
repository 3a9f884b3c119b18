/*
 * Reads and sets variables in the system's process environment, which programs started later
 * inherit. lookupEnv distinguishes an unset variable from an empty one. setEnvUnlessSet and
 * setEnvAllUnlessSet only set variables that are not set at all. localTimeNow uses localtime_s
 * instead of the shared static buffer of localtime.
 */
#include <windows.h>

#include "platform/Environment.hpp"

namespace certkeep::platform {

// The process environment of the system, which started programs inherit; the
// C runtime's copy cannot hold empty values.
std::optional<std::string> lookupEnv(const std::string& name) {
    const DWORD needed = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    // A zero answer means unset only with ERROR_ENVVAR_NOT_FOUND; any other zero is taken as an
    // empty value.
    if (needed == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
    }
    // The first call counted the terminating nul: "abc" needs 4, the second call returns 3, and
    // resize drops the nul.
    std::string value(needed, '\0');
    const DWORD length = GetEnvironmentVariableA(name.c_str(), value.data(), needed);
    value.resize(length);
    return value;
}

std::string getEnv(const std::string& name) { return lookupEnv(name).value_or(""); }

void setEnvUnlessSet(const std::string& name, const std::string& value) {
    // An empty value counts as set and is left alone.
    if (!lookupEnv(name)) SetEnvironmentVariableA(name.c_str(), value.c_str());
}

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

void setEnvAllUnlessSet(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Sets the entries one at a time; of two entries with one name, the first sets it and the
    // second then finds it set.
    for (const auto& [name, value] : entries) setEnvUnlessSet(name, value);
}

}  // namespace certkeep::platform
