/*
 * Pings the controller address. The address is first checked for text that ping would take as an
 * option or that cannot be an address. It is then handed to the platform's ping program through
 * runCombined. On failure, the run error and ping's trimmed output are joined into one message.
 */
#include "ControllerPing.hpp"

#include <optional>

#include "Format.hpp"
#include "platform/Machine.hpp"
#include "platform/Process.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kPingFailure = "%v: %s";
constexpr std::string_view kNotAnAddress = "controller address %q is not a plain address or host name: %s";
constexpr std::string_view kStartsLikeAnOption = "it starts with a dash or slash, which ping takes as an option";
constexpr std::string_view kHoldsABlank = "it holds a blank";
constexpr std::string_view kHoldsAControlCharacter = "it holds a control character";

// Bytes below 0x20 and DEL count as control characters; bytes of 0x80 and up pass through.
bool isControlCharacter(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }

// ping would read a leading dash (on Windows also a slash) as an option;
// blanks and control characters have no place in an address or host name.
std::optional<std::string_view> whyNotAnAddress(std::string_view ip) {
    // The first problem found is the one reported, so a leading dash is named before any blank.
    if (ip.starts_with('-') || ip.starts_with('/')) return kStartsLikeAnOption;
    for (const char c : ip) {
        if (c == ' ') return kHoldsABlank;
        if (isControlCharacter(c)) return kHoldsAControlCharacter;
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // For example, "  timeout\n" becomes "timeout", and output that is all blanks becomes empty.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

MaybeError pingip(const std::string& ip) {
    if (const auto why = whyNotAnAddress(ip)) return makeError(kNotAnAddress, {ip, *why});
    const auto run = platform::runCombined(platform::kPingProgram, platform::pingArguments(ip));
    // Success depends only on run.error being empty; ping's output is not looked at then.
    if (!run.error) return std::nullopt;
    return makeError(kPingFailure, {*run.error, trimmed(run.output)});
}

}  // namespace certkeep
