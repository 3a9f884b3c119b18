#pragma once
// Access to the process environment.

#include <optional>
#include <string>

namespace certkeep::platform {

// The variable's value, or nothing when it is not set (set but empty is a value).
std::optional<std::string> lookupEnv(const std::string& name);

// The variable's value, empty when unset.
std::string getEnv(const std::string& name);

// Sets the variable unless it is already set, even to the empty text.
void setEnvUnlessSet(const std::string& name, const std::string& value);

}  // namespace certkeep::platform
