#pragma once
// The catalogue written down as data: a list of lines, each either a heading
// naming the model families that receive the rows below it, or one row of
// memory types. Names, family sets and row counts are checked while
// compiling, so a typing error in the table does not build.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "boundary/DataTypeCodes.h"

namespace tavo::catalogue {

// Model families in catalogue order; the first one is the fallback family.
inline constexpr std::array<std::string_view, 36> kFamilyNames = {
    "Olvar",  "Brenit", "Casmo",  "Dulf",   "Emvar",  "Fendra", "Gostel", "Harnok", "Ilvet",
    "Jorm",   "Kaltis", "Lumbo",  "Mirtel", "Nosk",   "Orvane", "Pellox", "Quarn",  "Rostin",
    "Sarnel", "Tobric", "Umbral", "Vastel", "Wendol", "Xarvin", "Yoss",   "Zelk",   "Abrin",
    "Becko",  "Cadrel", "Dormic", "Elvon",  "Farnel", "Gurnit", "Hesket", "Istra",  "Jaskel",
};

// Bit i stands for kFamilyNames[i].
using FamilySet = std::uint64_t;

// Element limit meaning "no practical limit".
inline constexpr std::int32_t kNoLimit = 16777215;

enum class Access : std::uint8_t { ReadOnly, Writable, WriteOnly };

// Allowed-types value meaning "the natural type alone".
inline constexpr std::uint32_t kNaturalOnly = 0;

// The mask of the given data-type codes.
template <typename... Codes>
constexpr std::uint32_t Types(Codes... codes) {
    return ((std::uint32_t{1} << (codes - 1)) | ...);
}

// Every code of the data-type table except `excluded`.
constexpr std::uint32_t AllTypesBut(std::int32_t excluded) {
    return ((std::uint32_t{1} << kTypeObject) - 1) & ~Types(excluded);
}

struct Row {
    // Comma-separated names; "T2..T8" stands for T2, T3, ... T8.
    std::string_view names;
    std::int32_t naturalType;
    std::uint32_t allowedTypes;  // kNaturalOnly or a mask of codes
    Access access;
    std::int32_t minIndex;
    std::int32_t maxIndex;
    std::int32_t maxReadElements;
    std::int32_t maxWriteElements;
};

// One piece of a name list: a single name, or a numbered range of names
// sharing a prefix.
struct NamePiece {
    std::string_view prefix;  // the whole name when not a range
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool isRange = false;
};

constexpr std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits "GI_in5" into "GI_in" and 5; the number is -1 without digits.
constexpr std::int32_t TrailingNumber(std::string_view name, std::string_view& prefix) {
    std::size_t start = name.size();
    while (start > 0 && IsDigit(name[start - 1])) --start;
    prefix = name.substr(0, start);
    if (start == name.size()) return -1;
    std::int32_t value = 0;
    for (char c : name.substr(start)) value = value * 10 + (c - '0');
    return value;
}

// Reads one piece ("A8" or "T2..T8"); a malformed range fails to compile
// when used in a constant expression and throws otherwise.
constexpr NamePiece ParsePiece(std::string_view piece) {
    piece = TrimBlanks(piece);
    const std::size_t dots = piece.find("..");
    if (piece.empty()) throw "empty name in a catalogue row";
    if (dots == std::string_view::npos) return NamePiece{piece, 0, 0, false};
    std::string_view firstPrefix;
    std::string_view lastPrefix;
    const std::int32_t first = TrailingNumber(TrimBlanks(piece.substr(0, dots)), firstPrefix);
    const std::int32_t last = TrailingNumber(TrimBlanks(piece.substr(dots + 2)), lastPrefix);
    if (first < 0 || last < first || firstPrefix != lastPrefix) throw "malformed name range";
    return NamePiece{firstPrefix, first, last, true};
}

// Calls `visit` with each piece of a comma-separated name list.
template <typename Visit>
constexpr void ForEachPiece(std::string_view names, Visit visit) {
    while (true) {
        const std::size_t comma = names.find(',');
        visit(ParsePiece(names.substr(0, comma)));
        if (comma == std::string_view::npos) return;
        names.remove_prefix(comma + 1);
    }
}

constexpr std::int32_t CountNames(std::string_view names) {
    std::int32_t count = 0;
    ForEachPiece(names,
                 [&count](const NamePiece& piece) { count += piece.isRange ? piece.last - piece.first + 1 : 1; });
    return count;
}

// The set of families named in a comma-separated list.
consteval FamilySet Families(std::string_view list) {
    FamilySet set = 0;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = TrimBlanks(list.substr(0, comma));
        std::size_t index = 0;
        while (index < kFamilyNames.size() && kFamilyNames[index] != name) ++index;
        if (index == kFamilyNames.size()) throw "unknown model family";
        set |= FamilySet{1} << index;
        if (comma == std::string_view::npos) return set;
        list.remove_prefix(comma + 1);
    }
}

// A heading: the families that receive the rows up to the next heading, and
// how many memory types those rows define.
struct In {
    FamilySet families;
    std::int32_t rowCount;
};

struct Line {
    constexpr Line(In heading) : isHeading(true), heading(heading) {}
    constexpr Line(Row row) : row(row) {}

    bool isHeading = false;
    In heading{0, 0};
    Row row{};
};

// Every line of the catalogue, in the order written down.
std::span<const Line> CatalogueLines();

}  // namespace tavo::catalogue
