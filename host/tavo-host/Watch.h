#pragma once
// Watching tags: each URI becomes a tag for the length of the watch, polled
// with the stamped read every so many milliseconds; the first poll shows
// every value, later polls each value that changed (or a read that failed),
// with the time of the read. Ctrl-C ends the watch, or a count of polls or
// a time given with it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CommandReport.h"
#include "boundary/IProtocol.h"

namespace tavo::host {

inline constexpr std::int32_t kDefaultWatchEveryMs = 500;
inline constexpr std::int32_t kFewestWatchEveryMs = 10;
inline constexpr std::int32_t kMostWatchEveryMs = 3600000;
inline constexpr std::string_view kWatchEveryOption = "--every";
inline constexpr std::string_view kWatchCountOption = "--count";
inline constexpr std::string_view kWatchForOption = "--for";
inline constexpr std::string_view kWatchOptions[] = {kWatchEveryOption, kWatchCountOption, kWatchForOption};
inline constexpr std::int64_t kMostWatchCount = 1000000000;
inline constexpr std::int64_t kMostWatchSeconds = 31536000;  // a year

struct WatchRequest {
    std::vector<std::string> uris;
    std::int32_t everyMs = kDefaultWatchEveryMs;
    std::int64_t count = 0;       // polls before the watch ends; 0: no limit
    std::int64_t forSeconds = 0;  // seconds before the watch ends; 0: no limit
};

// The words after the command word: URIs, --every MS, --count N and
// --for SECONDS (each also as --name=value). False with the reason in `error`.
bool ParseWatchRequest(const std::vector<std::string_view>& arguments, WatchRequest& request, std::string& error);

// Where command lines may come from while a watch runs (the terminal), so
// that a value can be changed while it is watched.
class WatchInput {
public:
    virtual ~WatchInput() = default;
    virtual void Begin() = 0;
    virtual int Descriptor() const = 0;
    // Takes what arrived; may run command lines.
    virtual void Readable() = 0;
    // The input asked to end the watch (end of input, quit).
    virtual bool Ended() const = 0;
    virtual void End(bool interrupted) = 0;
    // Around each line the watch shows while a line may be half typed.
    virtual void BeforeOutput() = 0;
    virtual void AfterOutput() = 0;
};

// Shows the changes as reports of `command` until Ctrl-C, until `input`
// (which may be null) ends, or until the request's count or time is reached. A URI that makes no tag is reported and
// nothing is watched; false then.
bool RunWatch(IProtocol& protocol, const std::string& command, const WatchRequest& request, OutputMode mode,
              WatchInput* input);

}  // namespace tavo::host
