/*
 * Converts tag values between host bytes and console text or JSON, choosing the notation by the
 * shape's data type. Texts go through quoted-text escaping, while binaries and types with no codec
 * go through hex. Every other type goes through a table of scalar codecs, each bundling a width, a
 * formatter, a JSON maker, a parser and the wording for errors. ElementsOf picks the codec for a
 * scalar or an array and counts the elements. FormatValue, ValueJson and ParseValue then step
 * through the bytes at that width. Parsers return a Parsed status, which ParseError turns into a
 * message naming the expected notation or the range that fits.
 */
#include "TypedValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "HexBytes.h"
#include "TimeValue.h"
#include "boundary/DataTypeCodes.h"

namespace tavo::host {

using sim::HexText;
using sim::ParseHexBytes;

// The notation the parsers below accept. Texts come out zero-padded because ParseValue zero-fills
// the whole value before it copies a text in.
const char* const kValueNotationHelp =
    "Values by data type: integers in decimal or 0x hex; floats (1.5, -2e3); booleans true/false or 1/0;\n"
    "texts in double quotes with \\n \\r \\t \\0 \\\\ \\\" \\xHH escapes (shorter texts are padded with zeros);\n"
    "binaries as hex digits; times as 2026-06-09T14:35:12.250+02:00 (Z or no offset for UTC);\n"
    "arrays as comma-separated lists of their elements.\n";

namespace {

// OutOfRange is kept apart from NotAValue so that ParseError can say the text had the right form
// but does not fit, and can then add the codec's range.
enum class Parsed { Ok, NotAValue, OutOfRange };

// One scalar type: its width and its notation.
struct ScalarCodec {
    // The data-type code that FindCodec matches against the shape's element type, or its data type
    // for a scalar.
    std::int32_t code;
    // The width of one element; ElementsOf rejects a shape whose size is not a multiple of it.
    std::size_t bytes;
    std::string (*format)(const std::uint8_t*);
    nlohmann::ordered_json (*json)(const std::uint8_t*);
    Parsed (*parse)(std::string_view, std::uint8_t*);
    const char* expected;    // what a value looks like
    std::string (*range)();  // the values that fit; null when any parsed value fits
};

// Uses memcpy rather than a pointer cast, so an element at any offset in a byte buffer can be
// read; the bytes are taken in the machine's own order.
template <class T>
T Load(const std::uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class T>
void Store(T value, std::uint8_t* bytes) {
    std::memcpy(bytes, &value, sizeof value);
}

// Strips only blanks and tabs, at both ends; an all-blank text gives an empty view. Example: "
// 12\t" gives "12".
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// --- Integers ----------------------------------------------------------------

template <class T>
std::string FormatInteger(const std::uint8_t* bytes) {
    // The unary plus turns the 8-bit types into int, so a byte is shown as a number such as 65.
    return std::to_string(+Load<T>(bytes));
}

template <class T>
nlohmann::ordered_json IntegerJson(const std::uint8_t* bytes) {
    // The same unary plus makes 8-bit values JSON numbers.
    return +Load<T>(bytes);
}

template <class T>
std::string IntegerRange() {
    // Example: for int16_t this gives "-32768 to 32767".
    return std::to_string(+std::numeric_limits<T>::min()) + " to " + std::to_string(+std::numeric_limits<T>::max());
}

// Decimal, or 0x hex; hex gives the bits of the value, so 0xffff is a short's -1.
template <class T>
Parsed ParseInteger(std::string_view text, std::uint8_t* bytes) {
    using Unsigned = std::make_unsigned_t<T>;
    // from_chars into an unsigned type takes neither a sign nor a 0x prefix, so both are removed
    // here first. A second sign, as in "--5", is then left for from_chars to reject.
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    if (hex) {
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), magnitude, hex ? 16 : 10);
    // A text with too many digits for 64 bits is still consumed to its end and reports
    // result_out_of_range. It therefore passes this test and becomes OutOfRange just below, not
    // NotAValue. A bare "-" or "0x" leaves nothing to parse.
    if (text.empty() || end != text.data() + text.size() ||
        (status != std::errc{} && status != std::errc::result_out_of_range)) {
        return Parsed::NotAValue;
    }
    if (status == std::errc::result_out_of_range) {
        return Parsed::OutOfRange;
    }
    if (negative) {
        // Negative values may reach 2^(bits-1) for signed types, and only zero for unsigned types.
        // Example: int16_t "-32768" has magnitude 32768, which equals the limit 1<<15, so it is
        // accepted.
        const std::uint64_t limit = std::is_signed_v<T> ? std::uint64_t{1} << (8 * sizeof(T) - 1) : 0;
        if (magnitude > limit) {
            return Parsed::OutOfRange;
        }
        // 0 - magnitude wraps in 64-bit unsigned arithmetic, and casting to Unsigned keeps the low
        // bits of the two's complement. Example: int16_t "-1" gives 0xffff, which is stored as -1.
        Store(static_cast<T>(static_cast<Unsigned>(0 - magnitude)), bytes);
        return Parsed::Ok;
    }
    // Hex may use every bit pattern of the width, while decimal stops at T's maximum. Example for
    // int16_t: "0xffff" is 65535, which is within 65535 and is stored as -1. Decimal "65535" is
    // above 32767 and gives OutOfRange.
    const std::uint64_t limit =
        hex ? std::numeric_limits<Unsigned>::max() : static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (magnitude > limit) {
        return Parsed::OutOfRange;
    }
    Store(static_cast<T>(static_cast<Unsigned>(magnitude)), bytes);
    return Parsed::Ok;
}

// Builds one table entry; every integer codec shares the wording "an integer" and a range taken
// from numeric_limits.
template <class T>
constexpr ScalarCodec IntegerCodec(std::int32_t code) {
    return {code, sizeof(T), FormatInteger<T>, IntegerJson<T>, ParseInteger<T>, "an integer", IntegerRange<T>};
}

// --- Floating point ------------------------------------------------------------

// The shortest text that reads back as the same value.
template <class T>
std::string RealText(T value) {
    // to_chars with no format gives the shortest form that reads back as the same value.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

template <class T>
std::string FormatReal(const std::uint8_t* bytes) {
    return RealText(Load<T>(bytes));
}

// JSON has no NaN or infinity: those go as the strings "nan", "inf" and
// "-inf", the text the console shows and takes.
template <class T>
nlohmann::ordered_json RealJson(const std::uint8_t* bytes) {
    const T value = Load<T>(bytes);
    if (!std::isfinite(value)) {
        return RealText(value);
    }
    return value;
}

template <class T>
std::string RealRange() {
    return "magnitude up to " + RealText(std::numeric_limits<T>::max());
}

// from_chars for floating point takes a leading '-' but not '+', so '+' is dropped here. It also
// reads "inf" and "nan", the texts that RealJson emits for non-finite values.
template <class T>
Parsed ParseReal(std::string_view text, std::uint8_t* bytes) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    T value{};
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size()) {
        return Parsed::NotAValue;
    }
    // A status other than success with the whole text consumed, such as for "1e999", is reported
    // as out of range.
    if (status != std::errc{}) {
        return Parsed::OutOfRange;
    }
    Store(value, bytes);
    return Parsed::Ok;
}

template <class T>
constexpr ScalarCodec RealCodec(std::int32_t code) {
    return {code, sizeof(T), FormatReal<T>, RealJson<T>, ParseReal<T>, "a number", RealRange<T>};
}

// --- Booleans and times ---------------------------------------------------------

std::string FormatBoolean(const std::uint8_t* bytes) { return bytes[0] != 0 ? "true" : "false"; }
nlohmann::ordered_json BooleanJson(const std::uint8_t* bytes) { return bytes[0] != 0; }

// Compares case-insensitively, so "TRUE" and "False" are accepted; only the first byte is written.
Parsed ParseBoolean(std::string_view text, std::uint8_t* bytes) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "true" || lower == "1") {
        bytes[0] = 1;
    } else if (lower == "false" || lower == "0") {
        bytes[0] = 0;
    } else {
        return Parsed::NotAValue;
    }
    return Parsed::Ok;
}

nlohmann::ordered_json TimeJson(const std::uint8_t* bytes) { return FormatTimeValue(bytes); }
// A time has no separate out-of-range case: any text that ParseTimeValue rejects is reported as
// not a date.
Parsed ParseTime(std::string_view text, std::uint8_t* bytes) {
    return ParseTimeValue(text, bytes) ? Parsed::Ok : Parsed::NotAValue;
}

// FindCodec returns the first entry with a matching code. Texts, binaries and any code not listed
// here get no codec. The boolean entry and the time entry have no range, so their errors only name
// the expected notation.
const ScalarCodec kScalarCodecs[] = {
    {kTypeBoolean, 1, FormatBoolean, BooleanJson, ParseBoolean, "true, false, 1 or 0", nullptr},
    IntegerCodec<std::int8_t>(kTypeByte),
    IntegerCodec<std::int16_t>(kTypeShort),
    IntegerCodec<std::int32_t>(kTypeInt),
    IntegerCodec<std::uint8_t>(kTypeUnsignedByte),
    IntegerCodec<std::uint16_t>(kTypeUnsignedShort),
    IntegerCodec<std::uint32_t>(kTypeUnsignedInt),
    RealCodec<float>(kTypeFloat),
    RealCodec<double>(kTypeDouble),
    {kTypeTime, kTimeValueBytes, FormatTimeValue, TimeJson, ParseTime, "a date such as 2026-06-09T14:35:12.250+02:00",
     nullptr},
    IntegerCodec<std::uint64_t>(kTypeUint64),
    IntegerCodec<std::int64_t>(kTypeInt64),
};

// Null for a code with no entry. ElementsOf passes that on, and callers then fall back to hex or
// refuse to parse.
const ScalarCodec* FindCodec(std::int32_t code) {
    for (const ScalarCodec& codec : kScalarCodecs) {
        if (codec.code == code) {
            return &codec;
        }
    }
    return nullptr;
}

// --- Texts -----------------------------------------------------------------------

constexpr char kQuote = '"';
constexpr char kEscape = '\\';

// Used in both directions: QuotedText looks up a row by its byte, and ParseText looks it up by its
// letter.
struct EscapeRow {
    char letter;
    char byte;
};
constexpr EscapeRow kEscapes[] = {{'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'0', '\0'}, {'\\', '\\'}, {'"', '"'}};
constexpr char kHexEscape = 'x';

// Drops the zero padding at the end. Example: 'a','b',0,0 gives "ab". Zeros before the last
// nonzero byte stay, and QuotedText shows them as \0.
std::span<const std::uint8_t> WithoutTrailingZeros(std::span<const std::uint8_t> bytes) {
    std::size_t length = bytes.size();
    while (length > 0 && bytes[length - 1] == 0) {
        --length;
    }
    return bytes.first(length);
}

// Each byte becomes its escape letter if it has one, or \x with its two-digit hex if it is another
// control byte or 0x7f. Any other byte, including bytes of 0x80 and above, is copied as it is.
// Example: tab, 'A', 0x01 gives "\tA\x01" inside quotes.
std::string QuotedText(std::span<const std::uint8_t> bytes) {
    std::string text(1, kQuote);
    for (std::uint8_t byte : WithoutTrailingZeros(bytes)) {
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [byte](const EscapeRow& row) { return row.byte == static_cast<char>(byte); });
        if (escape != std::end(kEscapes)) {
            text += kEscape;
            text += escape->letter;
        } else if (byte < 0x20 || byte == 0x7f) {
            text += kEscape;
            text += kHexEscape;
            text += HexText({&byte, 1});
        } else {
            text += static_cast<char>(byte);
        }
    }
    return text + kQuote;
}

// A text in double quotes, or bare; escapes count in both.
bool ParseText(std::string_view text, std::string& bytes, std::string& error) {
    // A bare text runs to its end, and any '"' inside it is kept as an ordinary byte. In a quoted
    // text, the first unescaped '"' must be the last character.
    const bool quoted = text.starts_with(kQuote);
    std::size_t at = quoted ? 1 : 0;
    bytes.clear();
    while (at < text.size()) {
        const char c = text[at++];
        if (c == kQuote && quoted) {
            if (at != text.size()) {
                error = "text goes on after its closing quote";
                return false;
            }
            return true;
        }
        if (c != kEscape) {
            bytes += c;
            continue;
        }
        const char letter = at < text.size() ? text[at++] : '\0';
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [letter](const EscapeRow& row) { return row.letter == letter; });
        std::uint8_t byte = 0;
        if (escape != std::end(kEscapes)) {
            bytes += escape->byte;
        } else if (letter == kHexEscape && ParseHexBytes(text.substr(std::min(at, text.size()), 2), {&byte, 1})) {
            bytes += static_cast<char>(byte);
            at += 2;
        } else {
            error = "unknown escape \\" + std::string(1, letter) + " (known: \\n \\r \\t \\0 \\\\ \\\" \\xHH)";
            return false;
        }
    }
    if (quoted) {
        error = "text lacks its closing quote";
        return false;
    }
    return true;
}

// --- Whole values ----------------------------------------------------------------

// The elements of an array, or the one value of a scalar.
struct Elements {
    const ScalarCodec* codec = nullptr;
    std::size_t count = 0;
};

// Arrays pick the codec by element type and get count = size / width. Example: a boolean array of
// size 3 gives 3 elements of 1 byte. A scalar picks the codec by data type and has a count of 1. A
// negative size, or a size that is not a multiple of the width, gives an empty Elements with no
// codec.
Elements ElementsOf(const ValueShape& shape) {
    const ScalarCodec* codec = FindCodec(shape.elementType != 0 ? shape.elementType : shape.dataType);
    if (codec == nullptr || shape.size < 0 || static_cast<std::size_t>(shape.size) % codec->bytes != 0) {
        return {};
    }
    return {codec, shape.elementType != 0 ? static_cast<std::size_t>(shape.size) / codec->bytes : 1};
}

// Example: "300" parsed with the int8_t codec ends in "does not fit" followed by the type name and
// "(-128 to 127)".
std::string ParseError(const ScalarCodec& codec, std::string_view text, Parsed parsed) {
    // Appended rather than "\"" + ...: GCC 12 at -O3 flags the prefix insert (-Wrestrict, a false positive).
    std::string shown("\"");
    shown.append(text).append("\"");
    if (parsed == Parsed::NotAValue) {
        return shown + " is not " + codec.expected;
    }
    return shown + " does not fit " + DataTypeName(codec.code) +
           (codec.range != nullptr ? " (" + codec.range() + ")" : "");
}

// Optional surrounding brackets are removed. The text is split at every comma, and each item is
// trimmed. An empty list gives no items, while "1,,2" gives three items; the empty middle item
// then fails to parse.
std::vector<std::string_view> ListItems(std::string_view text) {
    text = Trimmed(text);
    if (text.starts_with('[') && text.ends_with(']')) {
        text = Trimmed(text.substr(1, text.size() - 2));
    }
    std::vector<std::string_view> items;
    if (text.empty()) {
        return items;
    }
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(Trimmed(text.substr(start, comma - start)));
        if (comma == std::string_view::npos) {
            return items;
        }
        start = comma + 1;
    }
}

// Texts and binaries are recognised by data type alone, before any codec lookup.
bool IsText(const ValueShape& shape) { return shape.dataType == kTypeStringArray; }
bool IsBinary(const ValueShape& shape) { return shape.dataType == kTypeBinaryArray; }

}  // namespace

// Falls back to "code " and the number for a code with no row, such as "code 42".
std::string DataTypeName(std::int32_t code) {
    const DataTypeRow* row = DataTypeRowOf(code);
    return row != nullptr ? row->name : "code " + std::to_string(code);
}

// The element count is size divided by the element type's fixedSize, using at least 1 so that an
// unknown type or a zero size never divides by zero. Example: size 6 with a 2-byte element type
// appends 3.
std::string TypeText(const ValueShape& shape) {
    std::string text = DataTypeName(shape.dataType);
    if (shape.elementType != 0) {
        const std::int32_t elementSize = std::max<std::int32_t>(
            DataTypeRowOf(shape.elementType) != nullptr ? DataTypeRowOf(shape.elementType)->fixedSize : 0, 1);
        text += std::to_string(shape.size / elementSize);
    }
    return text;
}

// The order matters: a text is quoted first; then binaries and types with no codec are shown as
// hex; everything else is shown as its elements joined by ", ".
std::string FormatValue(const ValueShape& shape, std::span<const std::uint8_t> value) {
    if (IsText(shape)) {
        return QuotedText(value);
    }
    const Elements elements = ElementsOf(shape);
    if (IsBinary(shape) || elements.codec == nullptr) {
        return HexText(value);
    }
    std::string text;
    for (std::size_t i = 0; i < elements.count; ++i) {
        text += (i == 0 ? "" : ", ") + elements.codec->format(value.data() + i * elements.codec->bytes);
    }
    return text;
}

// A text becomes a JSON string of its raw bytes without the trailing zeros, with no console
// escapes. A scalar becomes a bare value, and an array a JSON array even when it has one element.
nlohmann::ordered_json ValueJson(const ValueShape& shape, std::span<const std::uint8_t> value) {
    if (IsText(shape)) {
        const auto text = WithoutTrailingZeros(value);
        return std::string(text.begin(), text.end());
    }
    const Elements elements = ElementsOf(shape);
    if (IsBinary(shape) || elements.codec == nullptr) {
        return HexText(value);
    }
    if (shape.elementType == 0) {
        return elements.codec->json(value.data());
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < elements.count; ++i) {
        list.push_back(elements.codec->json(value.data() + i * elements.codec->bytes));
    }
    return list;
}

bool ParseValue(const ValueShape& shape, std::string_view text, std::vector<std::uint8_t>& value, std::string& error) {
    // The buffer is first set to shape.size zero bytes, so a shorter text leaves zero padding. A
    // negative size gives an empty buffer.
    value.assign(static_cast<std::size_t>(std::max<std::int32_t>(shape.size, 0)), 0);
    text = Trimmed(text);
    if (IsText(shape)) {
        std::string bytes;
        if (!ParseText(text, bytes, error)) {
            return false;
        }
        // A text exactly as long as the value fits, with no terminating zero left.
        if (bytes.size() > value.size()) {
            error = "the text has " + std::to_string(bytes.size()) + " bytes; " + TypeText(shape) + " holds " +
                    std::to_string(value.size());
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), value.begin());
        return true;
    }
    if (IsBinary(shape)) {
        // The hex digits must fill the value; as the message says, that is twice as many digits as
        // there are bytes.
        if (!ParseHexBytes(text, value)) {
            error = TypeText(shape) + " takes " + std::to_string(2 * value.size()) + " hex digits";
            return false;
        }
        return true;
    }
    const Elements elements = ElementsOf(shape);
    if (elements.codec == nullptr) {
        error = "values of data type " + TypeText(shape) + " cannot be written here";
        return false;
    }
    // A scalar is given the whole trimmed text, which is not split at commas.
    if (shape.elementType == 0) {
        const Parsed parsed = elements.codec->parse(text, value.data());
        if (parsed != Parsed::Ok) {
            error = ParseError(*elements.codec, text, parsed);
        }
        return parsed == Parsed::Ok;
    }
    const std::vector<std::string_view> items = ListItems(text);
    // The count must match exactly. Example: a three-element boolean array given "1,0" is refused
    // with "not 2".
    if (items.size() != elements.count) {
        error = TypeText(shape) + " takes " + std::to_string(elements.count) + " values separated by commas, not " +
                std::to_string(items.size());
        return false;
    }
    // Parsing stops at the first bad item. The items before it have already been written into
    // value, even though the result is false.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Parsed parsed = elements.codec->parse(items[i], value.data() + i * elements.codec->bytes);
        if (parsed != Parsed::Ok) {
            error = "value " + std::to_string(i + 1) + ": " + ParseError(*elements.codec, items[i], parsed);
            return false;
        }
    }
    return true;
}

}  // namespace tavo::host
