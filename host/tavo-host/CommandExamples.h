#pragma once
// An example session for each console command, shown by help COMMAND: the
// line typed and what it answers on the default model.

#include <span>
#include <string_view>

namespace tavo::host {

struct CommandExample {
    std::string_view name;
    const char* session;  // lines, each ending in a line feed
};

std::span<const CommandExample> CommandExamples();

}  // namespace tavo::host
