// Parses arbitrary environment files. Variables whose name starts with "X"
// are set outside the file, so references resolve both ways. Every accepted
// file is written out again with each value quoted, which must read back to
// the same entries, and its values together stay within the expansion bound.
// Lines that name earlier lines many times grow without that bound, so the
// target wants inputs of some kilobytes: EnvFileFuzz.options says how many.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "EnvFile.hpp"
#include "FuzzSupport.h"

namespace {

using certkeep::EnvEntry;

std::optional<std::string> Outside(const std::string& name) {
    if (!name.empty() && name[0] == 'X') return "outside-" + name;
    return std::nullopt;
}

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

void CheckName(const std::string& name) {
    fuzz::Check(!name.empty() && IsNameStart(name[0]));
    for (const char c : name) fuzz::Check(IsNameChar(c));
}

// Double quotes keep every byte once backslashes, quotes and dollars are escaped.
std::string DoubleQuoted(const std::string& value) {
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '\\' || c == '"' || c == '$') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Single quotes keep every byte but the single quote itself.
std::optional<std::string> SingleQuoted(const std::string& value) {
    if (value.find('\'') != std::string::npos) return std::nullopt;
    return "'" + value + "'";
}

void CheckRewritten(const std::vector<EnvEntry>& entries, bool single) {
    std::string text;
    for (const EnvEntry& entry : entries) {
        const std::optional<std::string> quoted = single ? SingleQuoted(entry.value) : DoubleQuoted(entry.value);
        if (!quoted) return;
        text += entry.name + "=" + *quoted + "\n";
    }
    const auto again = certkeep::parseEnvText(text, Outside);
    fuzz::Check(again.ok() && again->size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        fuzz::Check((*again)[i].name == entries[i].name);
        fuzz::Check((*again)[i].value == entries[i].value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = certkeep::parseEnvText(fuzz::AsText(data, size), Outside);
    if (!parsed) {
        fuzz::Check(parsed.error().message().rfind("malformed environment file at line ", 0) == 0);
        return 0;
    }
    std::size_t expanded = 0;
    for (const EnvEntry& entry : *parsed) {
        CheckName(entry.name);
        expanded += entry.value.size();
    }
    fuzz::Check(expanded <= certkeep::kMaxEnvExpandedSize);
    CheckRewritten(*parsed, true);
    CheckRewritten(*parsed, false);
    return 0;
}
