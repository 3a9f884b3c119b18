#pragma once
// What one console command answered, shown either as text for a person or
// as one JSON object per line for a script: {"command": ..., "ok": ...,
// then the command's own fields}.

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace tavo::host {

struct CommandReport {
    std::string command;  // the line as typed
    bool ok = true;
    std::string text;  // a line feed is added when it does not end in one
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
};

enum class OutputMode { Text, Json };

// Every error line of the console starts with it.
inline constexpr const char* kErrorPrefix = "error: ";

// The code of a command the host refused before asking the protocol: the
// protocol's own code for an invalid request.
inline constexpr std::int32_t kInvalidRequest = -1;

void WriteReport(std::FILE* out, OutputMode mode, const CommandReport& report);

// {"code": ..., "text": ...} of a failure.
nlohmann::ordered_json ErrorJson(std::int32_t code, const std::string& text);

}  // namespace tavo::host
