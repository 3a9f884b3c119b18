#pragma once
// What the process reads of its surroundings: its environment and the local time.

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace certkeep::platform {

// Access to the process environment.
// The variable's value, or nothing when it is not set (set but empty is a value).
std::optional<std::string> lookupEnv(const std::string& name);

// The variable's value, empty when unset.
std::string getEnv(const std::string& name);

// Sets the variable unless it is already set, even to the empty text.
void setEnvUnlessSet(const std::string& name, const std::string& value);

// The local calendar time, taken in a thread-safe way on each platform.
std::tm localTimeNow();

// setEnvUnlessSet for each entry in order (of two entries with one name the
// first counts), in time linear in the count: setting them one by one costs
// the square of the count on POSIX systems, where every set searches the
// whole environment.
void setEnvAllUnlessSet(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace certkeep::platform
