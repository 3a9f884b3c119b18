#pragma once
// The host's "time" value: 10 bytes that the plug-in moves without looking
// at them. This host lays them out as the milliseconds since 1970-01-01 UTC
// (8 bytes, signed) followed by the offset of the local time from UTC in
// minutes (2 bytes, signed), both least significant byte first, and shows
// them as ISO 8601 dates such as 2026-06-09T14:35:12.250+02:00.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo::host {

inline constexpr std::size_t kTimeValueBytes = 10;

std::string FormatTimeValue(const std::uint8_t* bytes);
// Accepts YYYY-MM-DD, optionally followed by T (or a blank) and HH:MM,
// :SS, .fraction (up to milliseconds), and Z or +HH:MM / -HH:MM; without
// an offset the date is UTC. Bytes that make no such date are shown, and
// accepted, as 0x and 20 hex digits. False when the text is neither.
bool ParseTimeValue(std::string_view text, std::uint8_t* bytes);

// A moment as an ISO 8601 date in UTC, to the millisecond.
std::string FormatUtcMilliseconds(std::int64_t milliseconds);

}  // namespace tavo::host
