/*
 * Implements the named value modifiers as functions that rewrite a tag's host-layout bytes in
 * place, and finds them by exact name in a fixed table. The swaps work on all Size() bytes. The
 * bcd, neg and inv modifiers first check the tag's scalar type and refuse any type they cannot
 * handle. The toDevice flag matters only to bcd, which encodes on the way to the device and
 * decodes on the way from it.
 */
#include "tags/ValueModifiers.h"

#include <algorithm>
#include <array>

#include "tags/DataTypes.h"
#include "tags/TagHelpers.h"

namespace tavo {

namespace {

std::int64_t ValueBytes(const ITag& tag) { return std::max<std::int32_t>(tag.Size(), 0); }

bool SwapNibbles(std::uint8_t* buffer, const ITag& tag, bool) {
    for (std::int64_t i = 0; i < ValueBytes(tag); ++i) {
        // Example: 0xAB becomes 0xBA. The shift works on an int, and the cast drops the bits above
        // the byte.
        buffer[i] = static_cast<std::uint8_t>((buffer[i] << 4) | (buffer[i] >> 4));
    }
    return true;
}

// Reverses each group of `width` bytes; refuses, before touching anything,
// a value that is not made of whole groups.
bool ReverseGroups(std::uint8_t* buffer, const ITag& tag, std::int64_t width) {
    const std::int64_t bytes = ValueBytes(tag);
    if (bytes % width != 0) {
        return false;
    }
    for (std::int64_t group = 0; group < bytes; group += width) {
        // With width 2, the bytes 01 02 03 04 become 02 01 04 03; with width 4 they become 04 03
        // 02 01.
        std::reverse(buffer + group, buffer + group + width);
    }
    return true;
}

bool Swap2(std::uint8_t* buffer, const ITag& tag, bool) { return ReverseGroups(buffer, tag, 2); }
bool Swap4(std::uint8_t* buffer, const ITag& tag, bool) { return ReverseGroups(buffer, tag, 4); }
bool Swap8(std::uint8_t* buffer, const ITag& tag, bool) { return ReverseGroups(buffer, tag, 8); }

constexpr std::uint32_t kLargestBcd[] = {0, 99, 9999, 999999, 99999999};

std::uint32_t ReadUnsigned(const std::uint8_t* element, std::int32_t width) {
    std::uint32_t value = 0;
    // Reads little-endian: the last byte is shifted in first, so the bytes D2 04 give 0x04D2,
    // which is 1234.
    for (std::int32_t k = width - 1; k >= 0; --k) {
        value = (value << 8) | element[k];
    }
    return value;
}

void WriteUnsigned(std::uint8_t* element, std::int32_t width, std::uint32_t value) {
    for (std::int32_t k = 0; k < width; ++k) {
        element[k] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

bool EncodeBcd(std::uint8_t* element, std::int32_t width) {
    std::uint32_t value = ReadUnsigned(element, width);
    if (value > kLargestBcd[width]) {
        return false;
    }
    // Writes two digits per byte, lowest first: 1234 in 2 bytes becomes the bytes 0x34 0x12.
    for (std::int32_t k = 0; k < width; ++k) {
        const std::uint32_t low = value % 10;
        const std::uint32_t high = (value / 10) % 10;
        value /= 100;
        element[k] = static_cast<std::uint8_t>((high << 4) | low);
    }
    return true;
}

bool DecodeBcd(std::uint8_t* element, std::int32_t width) {
    std::uint32_t value = 0;
    std::uint32_t scale = 1;
    for (std::int32_t k = 0; k < width; ++k) {
        const std::uint32_t high = element[k] >> 4;
        const std::uint32_t low = element[k] & 0x0Fu;
        // A nibble above 9 is not a decimal digit, so the element is refused and left as it was.
        if (high > 9 || low > 9) {
            return false;
        }
        // Byte k holds digits worth 100 to the power k, so the bytes 0x34 0x12 decode to 34 + 12 ×
        // 100 = 1234.
        value += (10 * high + low) * scale;
        scale *= 100;
    }
    WriteUnsigned(element, width, value);
    return true;
}

bool Bcd(std::uint8_t* buffer, const ITag& tag, bool toDevice) {
    const std::int32_t width = ElementSize(tag);
    // Only element types of 1 to 4 bytes can be coded, and this check also keeps width inside
    // kLargestBcd.
    if (width < 1 || width > 4) {
        return false;
    }
    const std::int64_t elements = ValueBytes(tag) / width;
    for (std::int64_t i = 0; i < elements; ++i) {
        std::uint8_t* element = buffer + i * width;
        // A failing element stops the loop, and the earlier elements stay converted.
        if (!(toDevice ? EncodeBcd(element, width) : DecodeBcd(element, width))) {
            return false;
        }
    }
    return true;
}

// Two's-complement negation of a little-endian integer of any width.
void NegateInteger(std::uint8_t* element, std::int32_t width) {
    unsigned carry = 1;
    for (std::int32_t k = 0; k < width; ++k) {
        // Inverts each byte and adds one, carrying upward: 0x05 becomes 0xFB (-5), and 0x00
        // becomes 0x00 with a carry into the next byte.
        const unsigned sum = static_cast<std::uint8_t>(~element[k]) + carry;
        element[k] = static_cast<std::uint8_t>(sum);
        carry = sum >> 8;
    }
}

// Floating point: the sign bit is the top bit of the last byte.
void FlipSign(std::uint8_t* element, std::int32_t width) { element[width - 1] ^= 0x80u; }

// Scalar types each element-wise modifier accepts, as data-type masks.
const std::uint32_t kNegatedIntegers =
    TypeMask(kTypeByte) | TypeMask(kTypeShort) | TypeMask(kTypeInt) | TypeMask(kTypeInt64);
const std::uint32_t kNegatedFloats = TypeMask(kTypeFloat) | TypeMask(kTypeDouble);
const std::uint32_t kInvertedUnsigned =
    TypeMask(kTypeUnsignedByte) | TypeMask(kTypeUnsignedShort) | TypeMask(kTypeUnsignedInt) | TypeMask(kTypeUint64);

bool Neg(std::uint8_t* buffer, const ITag& tag, bool) {
    const std::uint32_t scalar = TypeMask(ScalarType(tag));
    void (*negate)(std::uint8_t*, std::int32_t) = nullptr;
    if ((scalar & kNegatedIntegers) != 0) {
        negate = NegateInteger;
    } else if ((scalar & kNegatedFloats) != 0) {
        negate = FlipSign;
    } else {
        return false;
    }
    const std::int32_t width = ElementSize(tag);
    // A non-array tag counts as one element, so only its first width bytes are negated.
    const std::int64_t elements = std::min<std::int64_t>(ElementCount(tag), ValueBytes(tag) / width);
    for (std::int64_t i = 0; i < elements; ++i) {
        negate(buffer + i * width, width);
    }
    return true;
}

bool Inv(std::uint8_t* buffer, const ITag& tag, bool) {
    const std::int64_t bytes = ValueBytes(tag);
    // Each byte of a boolean value is treated as one flag: zero becomes 1 and any other value
    // becomes 0.
    if (IsBooleanTag(tag)) {
        for (std::int64_t i = 0; i < bytes; ++i) {
            buffer[i] = buffer[i] == 0 ? 1 : 0;
        }
        return true;
    }
    // Apart from booleans, only the unsigned integer types are accepted, and each of their bytes
    // is complemented.
    if ((TypeMask(ScalarType(tag)) & kInvertedUnsigned) == 0) {
        return false;
    }
    for (std::int64_t i = 0; i < bytes; ++i) {
        buffer[i] = static_cast<std::uint8_t>(~buffer[i]);
    }
    return true;
}

constexpr std::array<ValueModifier, 7> kModifiers{{
    {"swapnibble", SwapNibbles},
    {"swap2", Swap2},
    {"swap4", Swap4},
    {"swap8", Swap8},
    {"bcd", Bcd},
    {"neg", Neg},
    {"inv", Inv},
}};

}  // namespace

const ValueModifier* FindValueModifier(std::string_view name) {
    for (const ValueModifier& modifier : kModifiers) {
        // The match must be exact, so a prefix or a different case never matches. The returned
        // pointer points into the static table and stays valid for the whole run.
        if (name == modifier.name) {
            return &modifier;
        }
    }
    return nullptr;
}

}  // namespace tavo
