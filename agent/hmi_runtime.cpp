/*
 * Checks whether the process named kHmiImageName is running. A failed lookup is logged and treated
 * as not running, so callers get a plain bool.
 */
#include "hmi_runtime.hpp"

#include "log.hpp"
#include "platform/process_lookup.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kFailedCheckHmi = "Failed to check HMI process: %v";

}  // namespace

bool isHMIServerRunning() {
    const auto running = platform::isImageRunning(kHmiImageName);
    if (running) return *running;
    logPrintf(kFailedCheckHmi, {running.error()});
    return false;
}

}  // namespace certkeep
