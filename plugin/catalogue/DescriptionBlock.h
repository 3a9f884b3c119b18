#pragma once
// Reading a protocol's description block: one constant byte sequence of
// three zero-terminated parts, the header (start marker, then name=value
// fields separated by "?"), the XML part and the end marker. Tools find it
// in the library file by its markers; the protocol hands out the XML part.
// Everything here is constexpr, so that a protocol can check at compile time
// that its block repeats its identity values.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

inline constexpr std::string_view kDescriptionStartMarker = "<<ICOM_XML_START>>";
inline constexpr std::string_view kDescriptionEndMarker = "<<ICOM_XML_END>>";

// The header of the first description block in `bytes` (a library file's
// contents): from the start marker up to its terminating zero; empty when
// there is no start marker with a zero after it.
constexpr std::string_view FindDescriptionHeader(std::string_view bytes) {
    const std::size_t start = bytes.find(kDescriptionStartMarker);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t end = bytes.find('\0', start);
    return end == std::string_view::npos ? std::string_view{} : bytes.substr(start, end - start);
}

// The part that follows the header's terminating zero.
constexpr const char* DescriptionXmlPart(const char* block) {
    return block + std::char_traits<char>::length(block) + 1;
}

// The value of the header field `name` (a field begins right after the start
// marker's closing ">>" or after a "?"); empty when the header lacks it.
constexpr std::string_view DescriptionHeaderField(std::string_view header, std::string_view name) {
    for (std::size_t at = header.find(name); at != std::string_view::npos; at = header.find(name, at + 1)) {
        const bool fieldStart = (at >= 1 && header[at - 1] == '?') || (at >= 2 && header.substr(at - 2, 2) == ">>");
        const std::size_t equals = at + name.size();
        if (fieldStart && equals < header.size() && header[equals] == '=') {
            const std::size_t end = header.find('?', equals);
            return header.substr(equals + 1, end == std::string_view::npos ? end : end - equals - 1);
        }
    }
    return {};
}

// A field value read as a decimal number; -1 when it is not one.
constexpr std::int64_t DescriptionDecimal(std::string_view text) {
    if (text.empty()) {
        return -1;
    }
    std::int64_t value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') {
            return -1;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

}  // namespace tavo
