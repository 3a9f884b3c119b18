/*
 * Holds the non-template helpers behind the record templates: key matching without regard to case,
 * error texts for mismatched types, and guarded parsing and printing. parse first rejects deeply
 * nested text with nestsTooDeep, then lets nlohmann::json build the tree and turns its exceptions
 * into Error values.
 */
#include "JsonRecord.hpp"

#include <cctype>

#include "Format.hpp"

namespace certkeep::json_detail {

// Letters compare without case, so "DeviceName" matches "devicename"; unequal lengths fail at
// once.
bool keysMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto left = static_cast<unsigned char>(a[i]);
        const auto right = static_cast<unsigned char>(b[i]);
        if (std::tolower(left) != std::tolower(right)) return false;
    }
    return true;
}

std::string kindOf(const Json& value) {
    // Numbers carry their text, such as "number 3.5", so a mismatch message shows the offending
    // value.
    if (value.is_number()) return "number " + value.dump();
    if (value.is_boolean()) return "bool";
    if (value.is_string()) return "string";
    if (value.is_array()) return "array";
    if (value.is_object()) return "object";
    return "null";
}

Error typeMismatch(std::string_view record, std::string_view key, const Json& value, std::string_view wanted) {
    return Error("json: cannot unmarshal " + kindOf(value) + " into field " + std::string(record) + "." +
                 std::string(key) + " of type " + std::string(wanted));
}

namespace {

constexpr std::string_view kTooDeep = "json: malformed: arrays and objects nested deeper than %d levels";

// The deepest nesting of arrays and objects, counted without parsing (brackets
// inside strings do not count), so that a deep answer is refused before the
// parser builds it; stops counting beyond kMaxJsonDepth.
bool nestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" inside a string does not end it.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Example: 65 opening brackets in a row return true at the 65th, while brackets inside
            // a string such as "[[" are not counted.
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

Expected<Json> parse(std::string_view text) {
    if (nestsTooDeep(text)) return makeError(kTooDeep, {kMaxJsonDepth});
    try {
        return Json::parse(text);
    } catch (const Json::exception& failure) {
        std::string message = failure.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (!message.empty() && message.front() == '[') {
            if (const auto end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
        }
        return Error("json: " + message);
    }
}

std::string dump(const Json& value, int indent) {
    // The replace handler substitutes invalid UTF-8 in strings instead of throwing, so printing
    // does not fail on bad bytes.
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace certkeep::json_detail
