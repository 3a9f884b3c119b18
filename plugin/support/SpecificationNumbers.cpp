/*
 * Turns specification text into 64-bit integers through one reader, ReadInteger. The two public
 * functions differ only in whether the base may come from a prefix.
 */
#include "support/SpecificationNumbers.h"

#include <limits>

namespace tavo {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 is above every base, so any non-alphanumeric character ends the digits. A letter beyond
    // the base ends them too; 'g' is 16 and stops hex.
    return 99;
}

bool IsHexDigit(char c) { return DigitValue(c) < 16; }

std::int64_t ReadInteger(std::string_view text, bool autoBase) {
    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int base = 10;
    // A leading 0 without a valid hex prefix means octal. So "010" gives 8, "09" gives 0, and
    // "0xg" gives 0 with reading stopping at the x.
    if (autoBase && pos < text.size() && text[pos] == '0') {
        // "0x" counts as a prefix only when a hex digit follows; else the 0
        // is the number and reading stops at the x.
        if (pos + 2 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X') && IsHexDigit(text[pos + 2])) {
            base = 16;
            pos += 2;
        } else {
            base = 8;
        }
    }
    // 2^63, the magnitude of the most negative int64, so "-9223372036854775808" still comes out
    // exact.
    constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + 1;
    std::uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = DigitValue(text[pos]);
        if (digit >= base) {
            break;
        }
        // This is equivalent to magnitude * base + digit > kLimit, tested without overflowing.
        // Once saturated, every later digit fails the test again, so the value stays at kLimit.
        if (magnitude > (kLimit - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base)) {
            magnitude = kLimit;  // saturated; keep consuming digits
            continue;
        }
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    if (negative) {
        // A saturated magnitude gives the limit of the sign's direction: min for negative, max for
        // positive.
        return magnitude >= kLimit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    }
    return magnitude >= kLimit ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(magnitude);
}

}  // namespace

std::int64_t ReadAutoBaseInteger(std::string_view text) { return ReadInteger(text, true); }

std::int64_t ReadDecimalInteger(std::string_view text) { return ReadInteger(text, false); }

}  // namespace tavo
