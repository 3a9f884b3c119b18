/*
 * Pings the controller once through the platform's ping program and its arguments. On failure,
 * returns the run error together with ping's output, trimmed of surrounding whitespace.
 */
#include "controller_ping.hpp"

#include "format.hpp"
#include "platform/ping_command.hpp"
#include "platform/process.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kPingFailure = "%v: %s";

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    // Text that is all whitespace yields an empty view, e.g. " \n" becomes "".
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

MaybeError pingip(const std::string& ip) {
    const auto run = platform::runCombined(platform::kPingProgram, platform::pingArguments(ip));
    if (!run.error) return std::nullopt;
    // For example, "exit status 1" and output "  timed out\n" give "exit status 1: timed out".
    return makeError(kPingFailure, {*run.error, trimmed(run.output)});
}

}  // namespace certkeep
