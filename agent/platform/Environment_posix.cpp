#include "platform/Environment.hpp"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_set>

extern char** environ;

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

void setEnvAllUnlessSet(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::unordered_set<std::string_view> names;
    std::size_t count = 0;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry, ++count) {
        const std::string_view text(*entry);
        names.insert(text.substr(0, text.find('=')));
    }
    std::vector<char*> added;
    for (const auto& [name, value] : entries) {
        if (!names.insert(name).second) continue;
        const std::string text = name + "=" + value;
        added.push_back(::strdup(text.c_str()));
    }
    if (added.empty()) return;
    // One new table for all of them. Like the strings, it stays for the rest
    // of the process (setenv copies it before it grows it).
    auto** table = static_cast<char**>(std::malloc((count + added.size() + 1) * sizeof(char*)));
    if (table == nullptr) {
        for (char* text : added) std::free(text);
        return;
    }
    if (count > 0) std::memcpy(table, environ, count * sizeof(char*));
    std::memcpy(table + count, added.data(), added.size() * sizeof(char*));
    table[count + added.size()] = nullptr;
    environ = table;
    // Held here too, so that they stay reachable when a later setenv or
    // unsetenv gives the process another table.
    static std::vector<void*>& kept = *new std::vector<void*>;
    kept.insert(kept.end(), added.begin(), added.end());
    kept.push_back(table);
}

}  // namespace certkeep::platform
