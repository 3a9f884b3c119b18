/*
 * Works out the call time limits and prints them. callLimits starts from the defaults and lets the
 * test variables only shorten them. exchangeLimit combines a call's own limit with the general
 * one, and describeLimit turns a limit into the shortest whole unit.
 */
#include "CallLimits.hpp"

#include <algorithm>
#include <charconv>

#include "Format.hpp"
#include "platform/Environment.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kMinutes = "%d min";
constexpr std::string_view kSeconds = "%d s";
constexpr std::string_view kMilliseconds = "%d ms";

// The shorter of the default and a positive whole number of milliseconds in the variable.
std::chrono::milliseconds shortenedBy(const char* variable, std::chrono::milliseconds standard) {
    const std::string text = platform::getEnv(variable);
    long long value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text that is empty, has trailing characters such as "500ms", is out of range, zero or
    // negative leaves the default.
    if (failure != std::errc() || end != text.data() + text.size() || value <= 0) return standard;
    // For example, 5000 against the 60 s silence default gives 5000 ms, while 90000 still gives
    // 60000 ms.
    return std::min(standard, std::chrono::milliseconds(value));
}

}  // namespace

CallLimits callLimits() {
    return {shortenedBy(kTestConnectLimitVariable, kDefaultCallLimits.connect),
            shortenedBy(kTestSilenceLimitVariable, kDefaultCallLimits.silence),
            shortenedBy(kTestExchangeLimitVariable, kDefaultCallLimits.exchange)};
}

std::chrono::milliseconds exchangeLimit(std::chrono::milliseconds callLimit, const CallLimits& limits) {
    // A call limit of 10 min against the 5 min default gives 5 min; a call limit of 0 means the
    // call has none, so 5 min applies.
    return callLimit.count() > 0 ? std::min(callLimit, limits.exchange) : limits.exchange;
}

std::string describeLimit(std::chrono::milliseconds limit) {
    const std::int64_t count = limit.count();
    // Minutes are used only above one minute: 300000 gives "5 min", 60000 gives "60 s", 1500 gives
    // "1500 ms".
    if (count % 60000 == 0 && count > 60000) return formatMessage(kMinutes, {count / 60000});
    return count % 1000 == 0 ? formatMessage(kSeconds, {count / 1000}) : formatMessage(kMilliseconds, {count});
}

}  // namespace certkeep
