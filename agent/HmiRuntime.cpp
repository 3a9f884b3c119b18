/*
 * Reports whether the HMI runtime image is running; a lookup error is logged and treated as not
 * running.
 */
#include "HmiRuntime.hpp"

#include "Log.hpp"
#include "platform/Machine.hpp"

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
