/*
 * Returns a static table that pairs each console command's name with an example session: the line
 * typed, then its answer, each line ending in a line feed. The array lives for the whole program,
 * so the span stays valid after the call.
 */
#include "CommandExamples.h"

namespace tavo::host {

std::span<const CommandExample> CommandExamples() {
    static const CommandExample kExamples[] = {
        {"help", "  help get\n"},
        {"get", "  get T2?0?int\n  14\n"},
        {"set", "  set D1?0?int 7200\n  written 7200\n"},
        {"watch", "  watch T2?0?int --every 1000 --count 2\n  14:35:12.250 T2?0?int = 14\n"},
        {"types", "  types W*\n  types --model Jorm TMP\n"},
        {"models", "  models\n"},
        {"model", "  model Jorm\n  configured for model Jorm\n"},
        {"read", "  read D1?0?int\n  100e0000\n"},
        {"write", "  write D1?0?int 201c0000\n  written ok\n"},
        {"lasterror", "  lasterror\n"},
        {"save", "  save panel.json\n  saved the panel to panel.json\n  (later: tavo-host --panel panel.json)\n"},
        {"quit", "  quit\n"},
    };
    return kExamples;
}

}  // namespace tavo::host
