/*
 * Checks a tag specification made of three '?'-separated fields (memory type, address, data type).
 * It collects warnings for text that the runtime accepts but reads differently from how it looks.
 * Stray non-ASCII or control characters are reported first, by column. Only when there are exactly
 * three fields does it go on to check blanks around fields, the address numbers read with
 * automatic base, the modifier list and trailing text of the data type, and the count after a
 * hyphen in the type name. Each warning pairs a message with a hint on what to write instead.
 */
#include "SpecWarnings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "HexBytes.h"
#include "ModifierRules.h"
#include "NearName.h"

namespace tavo::host {

namespace {

constexpr std::array<std::string_view, 3> kFieldNames = {"memType", "address", "datatype"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSpace(char c) { return IsBlank(c) || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

// Built by appending: GCC 12 at -O3 takes `"\"" + std::string(text) + "\""`
// for an overlapping copy (a false -Wrestrict).
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// Whether `c` is a digit of the base (at most 16).
bool IsDigitOf(char c, int base) {
    // A negative value from HexDigitValue marks a non-digit; the base bound rejects digits that
    // are too large, such as '9' in octal.
    const int value = sim::HexDigitValue(c);
    return value >= 0 && value < base;
}

// A number read the way the runtime reads it: blanks, a sign, then digits of
// the base up to the first character that does not fit.
struct NumberReading {
    std::int64_t value = 0;
    bool hasDigits = false;
    bool octal = false;     // a leading 0 followed by more digits
    std::string_view rest;  // what the reading left over
};

NumberReading ReadNumber(std::string_view text, bool automaticBase) {
    NumberReading reading;
    std::size_t at = 0;
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
    // Only one sign is taken, so "--5" stops at the second '-' with no digits.
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    int base = 10;
    // "0x" counts as hex only when a hex digit follows, so "0x" alone reads its 0 in base 8 and
    // leaves "x" over. Any other leading 0 switches to base 8, but the reading is marked octal
    // only when another octal digit follows, so "09" reads 0 and leaves "9" over.
    if (automaticBase && at < text.size() && text[at] == '0') {
        if (at + 2 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X') && IsDigitOf(text[at + 2], 16)) {
            base = 16;
            at += 2;
        } else {
            base = 8;
            reading.octal = at + 1 < text.size() && IsDigitOf(text[at + 1], 8);
        }
    }
    // The value stops growing at INT64_MAX / 16, so one more multiply by a base of at most 16 plus
    // a digit of at most 15 still fits. A huge number shows this cap instead of wrapping.
    constexpr std::int64_t kSaturated = INT64_MAX / 16;
    for (; at < text.size() && IsDigitOf(text[at], base); ++at) {
        reading.hasDigits = true;
        reading.value = std::min(reading.value * base + sim::HexDigitValue(text[at]), kSaturated);
    }
    reading.value = negative ? -reading.value : reading.value;
    reading.rest = text.substr(at);
    return reading;
}

void NumberWarnings(std::string_view what, std::string_view text, bool automaticBase, std::vector<CheckMessage>& out) {
    const NumberReading reading = ReadNumber(text, automaticBase);
    const std::string form = automaticBase ? "decimal digits, or 0x and hex digits" : "decimal digits";
    // No digits at all, as in "" or "x", reads as 0, and that case gets only this warning.
    if (!reading.hasDigits) {
        out.push_back({std::string(what) + " " + Quoted(text) + " has no digits and counts as 0",
                       "write " + std::string(what) + " in " + form});
        return;
    }
    const std::string value = std::to_string(reading.value);
    if (reading.octal) {
        // The hint recovers the decimal number that was meant from the leading run of signs and
        // decimal digits, with the signs and leading zeros dropped. "010" is read as 8 and the
        // hint suggests 10 or 8; "00" is read as 0 and the hint suggests plain 0.
        std::string_view digits = Trimmed(text);
        digits = digits.substr(0, std::min(digits.find_first_not_of("+-0123456789"), digits.size()));
        const std::string decimal(digits.substr(std::min(digits.find_first_not_of("+-0"), digits.size())));
        const std::string meant = decimal.empty() ? std::string("0") : decimal;
        out.push_back({std::string(what) + " " + Quoted(text) + " starts with 0 and is read as octal: " + value,
                       meant == value
                           ? "write " + meant + ": a leading 0 makes a number octal"
                           : "write " + meant + " for the decimal number, or " + value + " for the one it is read as"});
    }
    // Leftover text after the digits warns, while trailing blanks alone do not: "12ab" is read as
    // 12 and "ab" is ignored.
    if (!Trimmed(reading.rest).empty()) {
        out.push_back({std::string(what) + " " + Quoted(text) + " is read as " + value + "; " + Quoted(reading.rest) +
                           " after the number is ignored",
                       "the number ends at the first character that is not a digit: write " + std::string(what) +
                           " in " + form + " alone"});
    }
}

void AddressWarnings(std::string_view address, std::vector<CheckMessage>& out) {
    // The address is an index with an optional subindex after the first '.', each read with
    // automatic base: "4.0x1A" gives 4 and 26.
    const std::size_t dot = address.find('.');
    NumberWarnings("the index", Trimmed(address.substr(0, dot)), true, out);
    if (dot != std::string_view::npos) {
        NumberWarnings("the subindex", Trimmed(address.substr(dot + 1)), true, out);
    }
}

std::string ModifierHint(std::string_view modifier) {
    // Suggests the known modifier that differs only by case or by one character, then lists every
    // known name.
    const std::string near = NearName(modifier, ModifierNames());
    std::string names;
    for (const std::string& name : ModifierNames()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return (near.empty() ? "" : "did you mean " + near + "? ") + "the modifiers are " + names;
}

void DataTypeWarnings(std::string_view datatype, std::vector<CheckMessage>& out) {
    std::string_view name = Trimmed(datatype);
    // Only an empty or all-blank data type takes this path; it returns at once, so there is no
    // count check.
    if (name.empty()) {
        out.push_back({"the empty data type stands for unsignedByte", "write unsignedByte to say so"});
        return;
    }
    const std::size_t open = datatype.find('(');
    // With '(' but no ')' nothing more is checked. Otherwise the modifiers and any text after ')'
    // are checked, and the name before '(' is kept for the count check.
    if (open != std::string_view::npos) {
        const std::size_t close = datatype.find(')');
        if (close == std::string_view::npos) {
            return;  // the plug-in refuses it
        }
        for (const std::string& modifier : ListedModifiers(datatype)) {
            if (modifier.empty()) {
                out.push_back({"an empty modifier: every conversion of the tag fails",
                               "drop the extra comma: modifiers are separated by one comma, as in int(swap2, neg)"});
            } else if (!IsKnownModifier(modifier)) {
                out.push_back({"unknown modifier " + Quoted(modifier) + ": every conversion of the tag fails",
                               ModifierHint(modifier)});
            }
        }
        // When ')' comes before '(' the list already runs to the end, so there is no trailing text
        // to report.
        if (close > open && !Trimmed(datatype.substr(close + 1)).empty()) {
            out.push_back({Quoted(Trimmed(datatype.substr(close + 1))) + " after the modifier list is ignored",
                           "the data type ends with the modifier list's )"});
        }
        name = Trimmed(datatype.substr(0, open));
    }
    if (const std::size_t hyphen = name.find('-'); hyphen != std::string_view::npos) {
        // The count is read in decimal only: "X-08" gives no warning, but "X-8x" warns that "x" is
        // ignored.
        NumberWarnings("the count", name.substr(hyphen + 1), false, out);
    }
}

// Characters outside printable ASCII, which no specification holds but which
// copying from documents brings in and which look like what they replace.
struct CharacterName {
    char32_t code;
    const char* name;
};
// Look-alike characters named in warnings. Any other code below 0x20 or from 0x80 to 0x9F is
// called a control character, and anything else gets only its code.
constexpr CharacterName kCharacterNames[] = {
    {0x00A0, "no-break space"},
    {0x00AD, "soft hyphen"},
    {0x2002, "en space"},
    {0x2003, "em space"},
    {0x2009, "thin space"},
    {0x200B, "zero-width space"},
    {0x200C, "zero-width non-joiner"},
    {0x200D, "zero-width joiner"},
    {0x2010, "hyphen"},
    {0x2011, "non-breaking hyphen"},
    {0x2013, "en dash"},
    {0x2014, "em dash"},
    {0x2018, "left single quotation mark"},
    {0x2019, "right single quotation mark"},
    {0x201C, "left double quotation mark"},
    {0x201D, "right double quotation mark"},
    {0x202F, "narrow no-break space"},
    {0x2060, "word joiner"},
    {0x3000, "ideographic space"},
    {0xFEFF, "zero-width no-break space (byte-order mark)"},
    {0x007F, "delete"},
    {0x000D, "carriage return"},
};

std::string CodeText(char32_t code) {
    char text[16];
    // Gives at least four hex digits: 0x2013 becomes "U+2013" and 0x7F becomes "U+007F".
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

// Decodes the UTF-8 sequence at `at`; false for a byte that starts none.
bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // Lead bytes 0xC2 to 0xDF start two bytes, 0xE0 to 0xEF three and 0xF0 to 0xF7 four; 0x80 to
    // 0xC1 and 0xF8 and above start none.
    const std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || lead >= 0xF8 || at + length > text.size()) {
        return false;
    }
    // The lead keeps its low bits, 0x7F >> length: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. `at` moves only once the whole sequence has decoded.
    code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return false;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return true;
}

void CharacterWarnings(std::string_view specification, std::vector<CheckMessage>& out) {
    std::size_t column = 0;
    for (std::size_t at = 0; at < specification.size();) {
        // Columns count characters, not bytes: a decoded multi-byte sequence takes one column.
        ++column;
        const auto byte = static_cast<unsigned char>(specification[at]);
        if ((byte >= 0x20 && byte < 0x7F) || byte == '\t') {
            ++at;
            continue;
        }
        std::string what;
        char32_t code = byte;
        if (byte < 0x80 || DecodeUtf8(specification, at, code)) {
            // An ASCII byte is stepped over here, while a decoded sequence has already moved `at`
            // past itself.
            at += byte < 0x80 ? 1 : 0;
            what = CodeText(code);
            const auto named = std::find_if(std::begin(kCharacterNames), std::end(kCharacterNames),
                                            [code](const CharacterName& c) { return c.code == code; });
            if (named != std::end(kCharacterNames)) {
                what += std::string(" ") + named->name;
            } else if (code < 0x20 || (code >= 0x80 && code < 0xA0)) {
                what += " control character";
            }
        } else {
            char text[48];
            std::snprintf(text, sizeof text, "byte 0x%02X (no UTF-8)", static_cast<unsigned>(byte));
            what = text;
            // A byte that starts no valid sequence is reported alone and skipped, so the bytes
            // after it are looked at afresh.
            ++at;
        }
        out.push_back({what + " at column " + std::to_string(column),
                       "a specification holds printable ASCII only: type the character again, or delete it"});
    }
}

}  // namespace

std::vector<CheckMessage> SpecWarnings(std::string_view specification) {
    std::vector<CheckMessage> warnings;
    CharacterWarnings(specification, warnings);
    const std::vector<std::string_view> fields = Split(specification, '?');
    // With any other field count only the character warnings are returned.
    if (fields.size() != kFieldNames.size()) {
        return warnings;  // the plug-in refuses it
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Fields that are empty or all blanks, and fields with no blanks around them, give no
        // warning; only a field with text and blanks around it warns.
        if (!fields[i].empty() && Trimmed(fields[i]).size() != fields[i].size() && !Trimmed(fields[i]).empty()) {
            warnings.push_back(
                {"blanks around the " + std::string(kFieldNames[i]) + " field " + Quoted(fields[i]) + " are ignored",
                 "delete the blanks: other tools may keep them"});
        }
    }
    // An empty address gets no number warnings; the data type is always checked.
    if (!Trimmed(fields[1]).empty()) {
        AddressWarnings(Trimmed(fields[1]), warnings);
    }
    DataTypeWarnings(fields[2], warnings);
    return warnings;
}

}  // namespace tavo::host
