/*
 * Builds printf-like messages from a format string and a list of tagged operands. formatMessage
 * scans the format, and each verb other than %% takes the next FmtArg, whose render picks a form
 * by verb and operand type. quoteText, built on decodeUtf8 and hexEscape, produces the %q form.
 * makeError walks the same format with the same operand count, so the operand under the first %w
 * becomes the cause. A verb that does not fit its operand, or has no operand left, is written into
 * the output instead of failing.
 */
#include "Format.hpp"

#include <array>
#include <cstdio>

namespace certkeep {
namespace {

std::string hexEscape(const char* pattern, unsigned value) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), pattern, value);
    return buffer.data();
}

// Length of the UTF-8 sequence at the start of text and its code point, or 0
// when the bytes do not form a valid sequence.
std::size_t decodeUtf8(std::string_view text, char32_t& codePoint) {
    // Precondition: text is not empty; quoteText calls it only inside its non-empty loop.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // The lead byte gives the length and its payload bits; minimum is the smallest code point that
    // needs that length.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Overlong forms fail here: C0 80 decodes to 0, below the minimum 0x80, and quoteText writes
    // \xc0 then \x80; surrogates such as ED A0 80 fail too.
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return 0;
    return length;
}

struct ShortEscape {
    char character;
    const char* escape;
};

constexpr std::array kShortEscapes{
    ShortEscape{'\a', "\\a"}, ShortEscape{'\b', "\\b"},  ShortEscape{'\f', "\\f"},
    ShortEscape{'\n', "\\n"}, ShortEscape{'\r', "\\r"},  ShortEscape{'\t', "\\t"},
    ShortEscape{'\v', "\\v"}, ShortEscape{'\\', "\\\\"}, ShortEscape{'"', "\\\""},
};

}  // namespace

std::string quoteText(std::string_view text) {
    std::string quoted = "\"";
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = decodeUtf8(text, codePoint);
        // An invalid byte is escaped alone and the scan goes on at the next byte, so one bad byte
        // never hides the valid text after it.
        if (length == 0) {
            quoted += hexEscape("\\x%02x", static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        bool escaped = false;
        for (const auto& entry : kShortEscapes) {
            // Only one-byte sequences can match, so a multi-byte character is never mistaken for
            // an escape by its lead byte.
            if (length == 1 && text[0] == entry.character) {
                quoted += entry.escape;
                escaped = true;
            }
        }
        if (!escaped) {
            if (codePoint < 0x20 || codePoint == 0x7F) {
                quoted += hexEscape("\\x%02x", static_cast<unsigned>(codePoint));
            } else if (codePoint >= 0x80 && codePoint < 0xA0) {
                quoted += hexEscape("\\u%04x", static_cast<unsigned>(codePoint));
            } else {
                quoted.append(text.substr(0, length));
            }
        }
        text.remove_prefix(length);
    }
    return quoted + "\"";
}

// Indexed by variant position, so this order must match the alternative order of value_.
std::string FmtArg::typeName() const {
    constexpr std::array<const char*, 6> kNames{"string", "bool", "int64", "error", "bytes", "record"};
    return kNames[value_.index()];
}

std::string FmtArg::defaultText() const {
    struct Visitor {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(const Error& error) const { return error.message(); }
        std::string operator()(const ByteList& list) const {
            std::string text = "[";
            for (std::size_t i = 0; i < list.bytes.size(); ++i) {
                if (i > 0) text += ' ';
                // The cast to unsigned char makes bytes above 127 print as 128 to 255 rather than
                // as negative numbers.
                text += std::to_string(static_cast<unsigned char>(list.bytes[i]));
            }
            return text + "]";
        }
        std::string operator()(const Braced& record) const {
            std::string text = "{";
            for (std::size_t i = 0; i < record.fields.size(); ++i) {
                if (i > 0) text += ' ';
                text += record.fields[i];
            }
            return text + "}";
        }
    };
    return std::visit(Visitor{}, value_);
}

std::string FmtArg::render(char verb) const {
    const bool isText = std::holds_alternative<std::string>(value_);
    const bool isNumber = std::holds_alternative<std::int64_t>(value_);
    const bool isError = std::holds_alternative<Error>(value_);
    switch (verb) {
    case 'v': return defaultText();
    case 'w':
        if (isError) return defaultText();
        break;
    case 's':
        if (isText || isError) return defaultText();
        break;
    // A verb that does not fit falls through, so %d with the text "x" gives "%!d(string=x)".
    case 'd':
        if (isNumber) return defaultText();
        break;
    case 'q':
        if (isText || isError) return quoteText(defaultText());
        break;
    default: break;
    }
    // Wrong verb for the operand: show both, so the slip is visible in the log.
    return std::string("%!") + verb + "(" + typeName() + "=" + defaultText() + ")";
}

std::string formatMessage(std::string_view format, std::initializer_list<FmtArg> args) {
    std::string text;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' as the format's last character has no verb and is copied unchanged.
        if (format[i] != '%' || i + 1 == format.size()) {
            text += format[i];
            continue;
        }
        const char verb = format[++i];
        if (verb == '%') {
            text += '%';
        } else if (next == args.end()) {
            // Running short of operands, as with "%s %s" and one operand, gives "%!s(MISSING)";
            // leftover operands are dropped.
            text += std::string("%!") + verb + "(MISSING)";
        } else {
            text += (next++)->render(verb);
        }
    }
    return text;
}

Error makeError(std::string_view format, std::initializer_list<FmtArg> args) {
    std::shared_ptr<const Error> cause;
    auto arg = args.begin();
    // Counts operands exactly as formatMessage consumes them, with every verb but %% taking one,
    // so in "%d: %w" the error is the second operand.
    for (std::size_t i = 0; i + 1 < format.size() && arg != args.end(); ++i) {
        if (format[i] != '%') continue;
        const char verb = format[++i];
        if (verb == '%') continue;
        // Only the first %w whose operand holds an Error sets the cause; a %w over another type
        // uses up its operand and sets nothing.
        if (verb == 'w' && !cause && arg->error() != nullptr) cause = arg->error()->share();
        ++arg;
    }
    return Error(formatMessage(format, args), std::move(cause));
}

std::string joinOperands(std::initializer_list<FmtArg> operands) {
    std::string text;
    for (const auto& operand : operands) {
        // Compares addresses so that every operand except the first gets a leading space.
        if (&operand != operands.begin()) text += ' ';
        text += operand.render('v');
    }
    return text;
}

}  // namespace certkeep
