/*
 * Keeps a fixed table of the value modifiers the host knows, each with a phrase saying what it
 * applies to and which size a hint should quote. ListedModifiers cuts the modifier list out of a
 * specification's data-type field. ModifierWarnings passes each known listed modifier to the tag
 * itself on a zeroed buffer, and for each one the tag refuses it builds a warning from the tag's
 * type text and the note's phrase.
 */
#include "ModifierRules.h"

#include <algorithm>
#include <cstdint>

#include "TypedValue.h"
#include "boundary/DataTypeCodes.h"

namespace tavo::host {

namespace {

// Which size the hint quotes: none, the whole value's Size, or the bytes of one element.
enum class Measure { None, ValueSize, ElementSize };

struct ModifierNote {
    std::string_view name;
    std::string_view appliesTo;  // completes "NAME applies to "
    Measure measure;             // the size the hint adds
};

constexpr ModifierNote kModifierNotes[] = {
    {"swapnibble", "every value", Measure::None},
    {"swap2", "values of a multiple of 2 bytes", Measure::ValueSize},
    {"swap4", "values of a multiple of 4 bytes", Measure::ValueSize},
    {"swap8", "values of a multiple of 8 bytes", Measure::ValueSize},
    {"bcd", "elements of 1 to 4 bytes", Measure::ElementSize},
    {"neg", "signed integers and floats", Measure::None},
    {"inv", "booleans and unsigned integers", Measure::None},
};

const ModifierNote* FindNote(std::string_view name) {
    const auto found = std::find_if(std::begin(kModifierNotes), std::end(kModifierNotes),
                                    [name](const ModifierNote& note) { return note.name == name; });
    return found != std::end(kModifierNotes) ? &*found : nullptr;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::int32_t ElementBytes(const ITag& tag) {
    const DataTypeRow* element = DataTypeRowOf(tag.ElementType());
    // The element's data-type row gives its fixed size; with no row, the whole tag's Size is used
    // instead.
    return element != nullptr ? element->fixedSize : tag.Size();
}

bool AppliesToZero(ITagSlots& tag, const std::string& name) {
    // The buffer is at least one byte, and as long as the larger of Size and StorageSize.
    const std::size_t bytes = static_cast<std::size_t>(std::max({tag.Size(), tag.StorageSize(), std::int32_t{1}}));
    std::vector<std::uint8_t> buffer(bytes);
    // The modifier counts as applicable only if both calls succeed: first with true, then with
    // false.
    if (!tag.ApplyModifier(buffer.data(), name.c_str(), true)) {
        return false;
    }
    // The first call may have written into the buffer, so it is zeroed again before the second
    // call.
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    return tag.ApplyModifier(buffer.data(), name.c_str(), false);
}

}  // namespace

bool IsKnownModifier(std::string_view name) { return FindNote(name) != nullptr; }

std::vector<std::string> ModifierNames() {
    std::vector<std::string> names;
    for (const ModifierNote& note : kModifierNotes) {
        names.emplace_back(note.name);
    }
    return names;
}

std::vector<std::string> ListedModifiers(std::string_view specification) {
    std::vector<std::string> modifiers;
    // The data type is the text after the last '?', or the whole text when there is no '?'.
    const std::size_t lastField = specification.rfind('?');
    const std::string_view datatype = specification.substr(lastField == std::string_view::npos ? 0 : lastField + 1);
    const std::size_t open = datatype.find('(');
    const std::size_t close = datatype.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos) {
        return modifiers;
    }
    // With ')' before '(' the list runs to the end of the data type; "int(swap2, neg)" gives
    // "swap2, neg".
    std::string_view list = close > open ? datatype.substr(open + 1, close - open - 1) : datatype.substr(open + 1);
    for (;;) {
        const std::size_t comma = list.find(',');
        // Each piece is trimmed of blanks; an empty piece, as in "int(a,,b)", stays as an empty
        // name, which DataTypeWarnings reports.
        modifiers.emplace_back(Trimmed(list.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return modifiers;
        }
        list.remove_prefix(comma + 1);
    }
}

std::vector<CheckMessage> ModifierWarnings(ITag& tag, std::string_view specification) {
    std::vector<CheckMessage> warnings;
    // Every tag the protocol makes has the whole table of tag slots.
    auto& slots = static_cast<ITagSlots&>(tag);
    for (const std::string& name : ListedModifiers(specification)) {
        const ModifierNote* note = FindNote(name);
        // Unknown names are skipped here; only known modifiers that the tag refuses produce a
        // warning.
        if (note == nullptr || AppliesToZero(slots, name)) {
            continue;
        }
        const std::string type = TypeText({tag.DataType(), tag.ElementType(), tag.Size()});
        std::string hint = std::string(note->name) + " applies to " + std::string(note->appliesTo);
        if (note->measure == Measure::ValueSize) {
            // For swap4 on a 6-byte tag, the hint adds that a value of that type has 6 bytes,
            // which is not a multiple of 4.
            hint += "; a value of " + type + " has " + std::to_string(tag.Size()) + " bytes";
        } else if (note->measure == Measure::ElementSize) {
            hint += "; an element of " + type + " has " + std::to_string(ElementBytes(tag)) + " bytes";
        }
        warnings.push_back(
            {"modifier \"" + name + "\" cannot apply to " + type + ": every conversion of the tag fails", hint});
    }
    return warnings;
}

}  // namespace tavo::host
