/*
 * Converts a time value between its bytes and text. The bytes are a millisecond count followed by
 * an offset in minutes; the text is YYYY-MM-DDThh:mm:ss.mmm followed by Z or ±hh:mm. The stored
 * count is UTC: formatting adds the offset to show local time, and parsing subtracts it. Values
 * outside the four-digit-year range, or with an offset of a day or more, are shown as 0x and hex
 * bytes, and that form is read back as raw bytes.
 */
#include "TimeValue.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "HexBytes.h"

namespace tavo::host {

using sim::HexText;
using sim::ParseHexBytes;

namespace {

using std::chrono::days;
using std::chrono::milliseconds;
using std::chrono::sys_days;

constexpr std::int64_t kMillisecondsPerMinute = 60000;
constexpr std::int64_t kMinutesPerDay = 1440;
// Dates with four-digit years; other bytes are shown raw.
constexpr std::int64_t kFirstShownDay = -719528;  // 0000-01-01
constexpr std::int64_t kLastShownDay = 2932896;   // 9999-12-31
constexpr const char* kRawPrefix = "0x";

// The bytes hold the count first and the offset right behind it, copied in the machine's byte
// order.
struct TimeParts {
    std::int64_t milliseconds = 0;
    std::int16_t offsetMinutes = 0;
};

TimeParts Unpack(const std::uint8_t* bytes) {
    TimeParts parts;
    std::memcpy(&parts.milliseconds, bytes, sizeof parts.milliseconds);
    std::memcpy(&parts.offsetMinutes, bytes + sizeof parts.milliseconds, sizeof parts.offsetMinutes);
    return parts;
}

void Pack(const TimeParts& parts, std::uint8_t* bytes) {
    std::memcpy(bytes, &parts.milliseconds, sizeof parts.milliseconds);
    std::memcpy(bytes + sizeof parts.milliseconds, &parts.offsetMinutes, sizeof parts.offsetMinutes);
}

// The local date and time of `localMs` followed by the offset text.
std::string DateText(std::int64_t localMs, std::int32_t offsetMinutes) {
    const milliseconds local{localMs};
    // floor rounds toward earlier days, so a negative count still gives the right date and a clock
    // between 0 and 24 hours; 90061001 ms gives day 1 and 01:01:01.001.
    const sys_days day = std::chrono::floor<days>(sys_days{} + local);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss<milliseconds> clock{local - day.time_since_epoch()};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    std::string result = text;
    if (offsetMinutes == 0) {
        return result + "Z";
    }
    // The sign is printed apart, so an offset of -330 shows as -05:30 rather than with a negative
    // minute part.
    const std::int32_t size = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(text, sizeof text, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', static_cast<int>(size / 60),
                  static_cast<int>(size % 60));
    return result + text;
}

// Reads the date text left to right.
class DateReader {
public:
    explicit DateReader(std::string_view text) : rest_(text) {}

    bool Number(std::size_t digits, std::int64_t& value) {
        if (rest_.size() < digits) {
            return false;
        }
        value = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            if (rest_[i] < '0' || rest_[i] > '9') {
                return false;
            }
            value = value * 10 + (rest_[i] - '0');
        }
        rest_.remove_prefix(digits);
        return true;
    }
    // Up to three digits as milliseconds: .2 is 200 ms.
    bool Fraction(std::int64_t& ms) {
        std::size_t digits = 0;
        ms = 0;
        while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9') {
            if (digits < 3) {
                ms = ms * 10 + (rest_[digits] - '0');
            }
            ++digits;
        }
        // Digits past the third are counted but not added, so .1234 is refused rather than cut;
        // one or two digits are scaled up below.
        if (digits == 0 || digits > 3) {
            return false;
        }
        for (std::size_t i = digits; i < 3; ++i) {
            ms *= 10;
        }
        rest_.remove_prefix(digits);
        return true;
    }
    bool Take(std::string_view choices, char* taken = nullptr) {
        if (rest_.empty() || choices.find(rest_.front()) == std::string_view::npos) {
            return false;
        }
        if (taken != nullptr) {
            *taken = rest_.front();
        }
        rest_.remove_prefix(1);
        return true;
    }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

bool ParseDate(std::string_view text, TimeParts& parts) {
    DateReader reader(text);
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    if (!reader.Number(4, year) || !reader.Take("-") || !reader.Number(2, month) || !reader.Take("-") ||
        !reader.Number(2, day)) {
        return false;
    }
    // The time may follow a T or a space and may be left out, giving midnight; seconds and their
    // fraction are optional too.
    if (reader.Take("T ")) {
        if (!reader.Number(2, hour) || !reader.Take(":") || !reader.Number(2, minute)) {
            return false;
        }
        if (reader.Take(":") && (!reader.Number(2, second) || (reader.Take(".") && !reader.Fraction(ms)))) {
            return false;
        }
    }
    std::int64_t offset = 0;
    char sign = 0;
    if (reader.Take("+-", &sign)) {
        std::int64_t offsetHours = 0, offsetMinutes = 0;
        if (!reader.Number(2, offsetHours) || !reader.Take(":") || !reader.Number(2, offsetMinutes) ||
            offsetMinutes >= 60) {
            return false;
        }
        offset = (offsetHours * 60 + offsetMinutes) * (sign == '-' ? -1 : 1);
    } else {
        // A Z is optional, so a text with neither Z nor an offset is read as UTC.
        reader.Take("Z");
    }
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(year)},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // The hours of an offset are not checked alone; only the total must stay under a day either
    // side. date.ok() rejects days a month lacks, such as day 30 of month 2.
    if (!reader.AtEnd() || !date.ok() || hour > 23 || minute > 59 || second > 59 || offset <= -kMinutesPerDay ||
        offset >= kMinutesPerDay) {
        return false;
    }
    const std::int64_t local = sys_days{date}.time_since_epoch().count() * kMinutesPerDay * kMillisecondsPerMinute +
                               ((hour * 60 + minute) * 60 + second) * 1000 + ms;
    // The stored count is UTC: 02:00 with +02:00 on day 0 gives 7200000 - 120 * 60000 = 0.
    parts.milliseconds = local - offset * kMillisecondsPerMinute;
    parts.offsetMinutes = static_cast<std::int16_t>(offset);
    return true;
}

}  // namespace

std::string FormatTimeValue(const std::uint8_t* bytes) {
    const TimeParts parts = Unpack(bytes);
    // The lower bound keeps a spare day at the low end, and the upper bound stops before the last
    // day. Adding up to 1439 minutes of offset therefore stays inside the four-digit years.
    constexpr std::int64_t kDayMs = kMinutesPerDay * kMillisecondsPerMinute;
    // Checked before the offset is added, so that the sum cannot overflow.
    const bool shown = parts.offsetMinutes > -kMinutesPerDay && parts.offsetMinutes < kMinutesPerDay &&
                       parts.milliseconds >= (kFirstShownDay + 1) * kDayMs &&
                       parts.milliseconds < kLastShownDay * kDayMs;
    if (!shown) {
        return kRawPrefix + HexText({bytes, kTimeValueBytes});
    }
    return DateText(parts.milliseconds + parts.offsetMinutes * kMillisecondsPerMinute, parts.offsetMinutes);
}

bool ParseTimeValue(std::string_view text, std::uint8_t* bytes) {
    // A 0x text sets every byte directly, the form FormatTimeValue uses for values it cannot show
    // as a date.
    if (text.starts_with(kRawPrefix)) {
        return ParseHexBytes(text.substr(2), {bytes, kTimeValueBytes});
    }
    TimeParts parts;
    if (!ParseDate(text, parts)) {
        return false;
    }
    Pack(parts, bytes);
    return true;
}

// A UTC count alone, shown with Z and no range check.
std::string FormatUtcMilliseconds(std::int64_t milliseconds) { return DateText(milliseconds, 0); }

}  // namespace tavo::host
