/*
 * Converts between bytes and hexadecimal text, two digits per byte, high digit first.
 */
#include "HexBytes.h"

namespace tavo::sim {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string HexText(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // The high four bits give the first digit: 0x2a gives '2' and then 'a'.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

bool ParseHexBytes(std::string_view digits, std::span<std::uint8_t> bytes) {
    // The length must match exactly, so odd-length text or a wrong byte count fails before any
    // byte is written.
    if (digits.size() != bytes.size() * 2) {
        return false;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigitValue(digits[2 * i]);
        const int low = HexDigitValue(digits[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        // Bytes before a bad digit have already been written when false is returned.
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

}  // namespace tavo::sim
