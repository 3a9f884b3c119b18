/*
 * Runs the console's watch command. ParseWatchRequest turns the words into a WatchRequest.
 * RunWatch then opens one tag per URI and polls all of them in rounds, reporting a tag only on its
 * first poll or when its success, value or error text differs from the last one reported. Between
 * rounds, WaitUntil sleeps on the optional WatchInput's descriptor so that typed command lines can
 * run, and it stops early on Ctrl-C or when the input ends. The watch also ends on the poll count
 * or the time limit. Reads use the stamped interface when the protocol offers it.
 */
#include "Watch.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "Interrupts.h"
#include "LocalTime.h"
#include "TagValues.h"
#include "TimeValue.h"
#include "TypedValue.h"

namespace tavo::host {

namespace {

using Clock = std::chrono::steady_clock;

// The name passed to QueryInterface. When the protocol answers null, plain ReadTag is used and
// every time comes from the host clock.
constexpr const char* kStampedInterface = "IProtocol5";

// shown, ok, value and error hold the last reported reading. Because shown starts false, the first
// poll always reports.
struct WatchedTag {
    std::string uri;
    std::unique_ptr<ScopedTag> tag;
    ValueShape shape;
    bool shown = false;
    bool ok = false;
    std::vector<std::uint8_t> value;
    std::string error;
};

// value is emptied on failure; timeMs is milliseconds since the epoch.
struct Reading {
    bool ok = false;
    std::vector<std::uint8_t> value;
    std::int32_t errorCode = 0;
    std::string error;
    std::int64_t timeMs = 0;
};

// Wall-clock time for report stamps, unlike the steady Clock that paces the polls.
std::int64_t HostClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// HH:MM:SS.mmm in the host's local time.
std::string LocalClockText(std::int64_t ms) {
    // Example: ms = 1234 gives the local time of second 1 and ".234".
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    const std::tm local = LocalTime(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms % 1000));
    return text;
}

// The time is the protocol's stamp, or the host's clock when the read failed.
Reading ReadOnce(IProtocol& protocol, IProtocol5* stamped, const WatchedTag& watched) {
    Reading reading;
    reading.value.assign(static_cast<std::size_t>(std::max<std::int32_t>(watched.shape.size, 0)), 0);
    TimeStampMs stamp = 0;
    reading.ok = stamped != nullptr ? stamped->ReadTagStamped(watched.tag->Get(), reading.value.data(), &stamp)
                                    : protocol.ReadTag(watched.tag->Get(), reading.value.data());
    // The protocol's stamp is used only for a successful stamped read; any other case takes the
    // host clock at this moment.
    reading.timeMs = reading.ok && stamped != nullptr ? static_cast<std::int64_t>(stamp) : HostClockMs();
    if (!reading.ok) {
        // Emptying the value on failure means two failures in a row compare equal unless their
        // error texts differ.
        reading.value.clear();
        reading.errorCode = protocol.GetLastErrorCode();
        reading.error = LastErrorText(protocol);
    }
    return reading;
}

// The text line reads "HH:MM:SS.mmm uri = value" or "... failed: reason". The fields add the UTC
// time, the type, and either the value or the error.
CommandReport ChangeReport(const std::string& command, const WatchedTag& watched, const Reading& reading) {
    CommandReport report{command, reading.ok, LocalClockText(reading.timeMs) + " " + watched.uri, {}};
    report.fields["time"] = FormatUtcMilliseconds(reading.timeMs);
    report.fields["uri"] = watched.uri;
    report.fields["type"] = TypeText(watched.shape);
    if (reading.ok) {
        report.text += " = " + FormatValue(watched.shape, reading.value);
        report.fields["value"] = ValueJson(watched.shape, reading.value);
    } else {
        report.text += " failed: " + reading.error;
        report.fields["error"] = ErrorJson(reading.errorCode, reading.error);
    }
    return report;
}

// Until the deadline; false when Ctrl-C or the input ends the watch first.
bool WaitUntil(Clock::time_point deadline, WatchInput* input, const InterruptsHeldBack& held, bool& interrupted) {
    for (;;) {
        if (TakeInterrupt()) {
            interrupted = true;
            return false;
        }
        if (input != nullptr && input->Ended()) {
            return false;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
        if (WaitForInput(input != nullptr ? input->Descriptor() : -1, left, held) == WaitResult::Readable &&
            input != nullptr) {
            input->Readable();
        }
    }
}

}  // namespace

// A word not starting with "--" is a URI. An option's name runs up to any '=', and its value comes
// after the '=' or from the next word. A missing value is empty and gets the range message. A
// repeated option keeps its last value. Example: "--every=5" is refused as below 10.
bool ParseWatchRequest(const std::vector<std::string_view>& arguments, WatchRequest& request, std::string& error) {
    struct NumberOption {
        std::string_view name;
        std::int64_t fewest;
        std::int64_t most;
        const char* unit;
        void (*store)(WatchRequest&, std::int64_t);
    };
    static const NumberOption kOptions[] = {
        {kWatchEveryOption, kFewestWatchEveryMs, kMostWatchEveryMs, "milliseconds",
         [](WatchRequest& r, std::int64_t v) { r.everyMs = static_cast<std::int32_t>(v); }},
        {kWatchCountOption, 1, kMostWatchCount, "a count of polls",
         [](WatchRequest& r, std::int64_t v) { r.count = v; }},
        {kWatchForOption, 1, kMostWatchSeconds, "seconds", [](WatchRequest& r, std::int64_t v) { r.forSeconds = v; }},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (!argument.starts_with("--")) {
            request.uris.emplace_back(argument);
            continue;
        }
        const std::string_view name = argument.substr(0, argument.find('='));
        const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                         [name](const NumberOption& o) { return o.name == name; });
        if (option == std::end(kOptions)) {
            error = "unknown option " + std::string(argument) + " of watch";
            return false;
        }
        std::string_view value;
        if (name.size() < argument.size()) {
            value = argument.substr(name.size() + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        }
        std::int64_t number = 0;
        const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (value.empty() || status != std::errc{} || end != value.data() + value.size() || number < option->fewest ||
            number > option->most) {
            error = std::string(option->name) + " takes " + option->unit + " from " + std::to_string(option->fewest) +
                    " to " + std::to_string(option->most);
            return false;
        }
        option->store(request, number);
    }
    if (request.uris.empty()) {
        error = "watch takes at least one uri";
        return false;
    }
    return true;
}

bool RunWatch(IProtocol& protocol, const std::string& command, const WatchRequest& request, OutputMode mode,
              WatchInput* input) {
    // All tags are opened before any poll. At the first URI that makes no tag, that failure is
    // reported and the function returns false, and the tags already opened are released with the
    // vector.
    std::vector<WatchedTag> watched;
    for (const std::string& uri : request.uris) {
        WatchedTag entry{uri, std::make_unique<ScopedTag>(protocol, uri), {}, false, false, {}, {}};
        if (entry.tag->Get() == nullptr) {
            const std::string error = LastErrorText(protocol);
            CommandReport report{command, false, kErrorPrefix + error, {{"uri", uri}}};
            report.fields["error"] = ErrorJson(protocol.GetLastErrorCode(), error);
            WriteReport(stdout, mode, report);
            return false;
        }
        entry.shape = entry.tag->Shape();
        watched.push_back(std::move(entry));
    }
    auto* stamped = static_cast<IProtocol5*>(protocol.QueryInterface(kStampedInterface));

    const InterruptCatcher catcher;
    const InterruptsHeldBack held;
    TakeInterrupt();  // one from before the watch does not end it
    if (input != nullptr) {
        input->Begin();
    }
    bool interrupted = false;
    const Clock::time_point start = Clock::now();
    // Without --for, the end is the clock's maximum, so the next >= end test below never stops the
    // watch.
    const Clock::time_point end =
        request.forSeconds > 0 ? start + std::chrono::seconds(request.forSeconds) : Clock::time_point::max();
    Clock::time_point next = start;
    std::int64_t polls = 0;
    do {
        for (WatchedTag& entry : watched) {
            Reading reading = ReadOnce(protocol, stamped, entry);
            // Skips a tag whose reading matches the last one shown, in success, bytes and error
            // text alike.
            if (entry.shown && reading.ok == entry.ok && reading.value == entry.value && reading.error == entry.error) {
                continue;
            }
            if (input != nullptr) {
                input->BeforeOutput();
            }
            WriteReport(stdout, mode, ChangeReport(command, entry, reading));
            if (input != nullptr) {
                input->AfterOutput();
            }
            entry.shown = true;
            entry.ok = reading.ok;
            entry.value = std::move(reading.value);
            entry.error = std::move(reading.error);
        }
        // A slow poll postpones the next one rather than bunching them up.
        next = std::max(next + std::chrono::milliseconds(request.everyMs), Clock::now());
        // With count 0 this never matches, because polls is already 1 after the first round, so
        // there is no limit.
        if (++polls == request.count) {
            break;
        }
        // When the next round would start at or after the end, the watch waits out the rest of the
        // time, still ending early on an interrupt or on the input, and stops without another
        // poll.
        if (next >= end) {
            WaitUntil(end, input, held, interrupted);
            break;
        }
    } while (WaitUntil(next, input, held, interrupted));
    if (input != nullptr) {
        // Returns true whether the watch ended by count, time, input or Ctrl-C; End receives which
        // one it was only through interrupted.
        input->End(interrupted);
    }
    return true;
}

}  // namespace tavo::host
