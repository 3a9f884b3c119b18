#include "SpecWarnings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "HexBytes.h"

namespace tavo::host {

namespace {

// The value modifiers a conversion knows.
constexpr std::array<std::string_view, 7> kModifiers = {"swapnibble", "swap2", "swap4", "swap8", "bcd", "neg", "inv"};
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

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Whether `c` is a digit of the base (at most 16).
bool IsDigitOf(char c, int base) {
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
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    int base = 10;
    if (automaticBase && at < text.size() && text[at] == '0') {
        if (at + 2 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X') && IsDigitOf(text[at + 2], 16)) {
            base = 16;
            at += 2;
        } else {
            base = 8;
            reading.octal = at + 1 < text.size() && IsDigitOf(text[at + 1], 8);
        }
    }
    constexpr std::int64_t kSaturated = INT64_MAX / 16;
    for (; at < text.size() && IsDigitOf(text[at], base); ++at) {
        reading.hasDigits = true;
        reading.value = std::min(reading.value * base + sim::HexDigitValue(text[at]), kSaturated);
    }
    reading.value = negative ? -reading.value : reading.value;
    reading.rest = text.substr(at);
    return reading;
}

void NumberWarnings(std::string_view what, std::string_view text, bool automaticBase, std::vector<std::string>& out) {
    const NumberReading reading = ReadNumber(text, automaticBase);
    if (!reading.hasDigits) {
        out.push_back(std::string(what) + " " + Quoted(text) + " has no digits and counts as 0");
        return;
    }
    const std::string value = std::to_string(reading.value);
    if (reading.octal) {
        out.push_back(std::string(what) + " " + Quoted(text) + " starts with 0 and is read as octal: " + value);
    }
    if (!Trimmed(reading.rest).empty()) {
        out.push_back(std::string(what) + " " + Quoted(text) + " is read as " + value + "; " + Quoted(reading.rest) +
                      " after the number is ignored");
    }
}

void AddressWarnings(std::string_view address, std::vector<std::string>& out) {
    const std::size_t dot = address.find('.');
    NumberWarnings("the index", Trimmed(address.substr(0, dot)), true, out);
    if (dot != std::string_view::npos) {
        NumberWarnings("the subindex", Trimmed(address.substr(dot + 1)), true, out);
    }
}

void DataTypeWarnings(std::string_view datatype, std::vector<std::string>& out) {
    std::string_view name = Trimmed(datatype);
    if (name.empty()) {
        out.emplace_back("the empty data type stands for unsignedByte");
        return;
    }
    const std::size_t open = datatype.find('(');
    if (open != std::string_view::npos) {
        const std::size_t close = datatype.find(')');
        if (close == std::string_view::npos) {
            return;  // the plug-in refuses it
        }
        const std::string_view modifiers =
            close > open ? datatype.substr(open + 1, close - open - 1) : datatype.substr(open + 1);
        for (const std::string_view piece : Split(modifiers, ',')) {
            const std::string_view modifier = Trimmed(piece);
            if (modifier.empty()) {
                out.emplace_back("an empty modifier: every conversion of the tag fails");
            } else if (std::find(kModifiers.begin(), kModifiers.end(), modifier) == kModifiers.end()) {
                out.push_back("unknown modifier " + Quoted(modifier) + ": every conversion of the tag fails");
            }
        }
        if (close > open && !Trimmed(datatype.substr(close + 1)).empty()) {
            out.push_back(Quoted(Trimmed(datatype.substr(close + 1))) + " after the modifier list is ignored");
        }
        name = Trimmed(datatype.substr(0, open));
    }
    if (const std::size_t hyphen = name.find('-'); hyphen != std::string_view::npos) {
        NumberWarnings("the count", name.substr(hyphen + 1), false, out);
    }
}

}  // namespace

std::vector<std::string> SpecWarnings(std::string_view specification) {
    std::vector<std::string> warnings;
    const std::vector<std::string_view> fields = Split(specification, '?');
    if (fields.size() != kFieldNames.size()) {
        return warnings;  // the plug-in refuses it
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].empty() && Trimmed(fields[i]).size() != fields[i].size() && !Trimmed(fields[i]).empty()) {
            warnings.push_back("blanks around the " + std::string(kFieldNames[i]) + " field " + Quoted(fields[i]) +
                               " are ignored");
        }
    }
    if (!Trimmed(fields[1]).empty()) {
        AddressWarnings(Trimmed(fields[1]), warnings);
    }
    DataTypeWarnings(fields[2], warnings);
    return warnings;
}

}  // namespace tavo::host
