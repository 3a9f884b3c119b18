// The parts of running programs that are the same on every platform, built on
// the platform's Process.
#include "platform/Process.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace certkeep::platform {

CombinedRun runCombined(const std::string& program, const std::vector<std::string>& args) {
    CombinedRun run;
    Process process(program, args);
    auto output = process.combinedPipe();
    if (!output) {
        run.error = output.error();
        return run;
    }
    if (auto failure = process.start()) {
        run.error = std::move(failure);
        return run;
    }
    char buffer[4096];
    for (std::size_t got; (got = (*output)->read(buffer, sizeof buffer)) > 0;) run.output.append(buffer, got);
    run.error = process.wait();
    return run;
}

void endProcess(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace certkeep::platform
