/*
 * Converts a tag's value between the host's layout, Size bytes with booleans one byte each, and
 * the device's layout, StorageSize bytes with booleans packed from BitOffset. Without modifiers,
 * equal-sized non-boolean values are moved as they are, and booleans are packed or unpacked
 * directly when the two sides do not overlap. Every other case goes through a scratch buffer,
 * where the modifiers run in written order towards the device and in reverse order back.
 * ReserveConversionSpace, called once the type and modifiers are set, keeps a reusable buffer for
 * values above the stack size. Failures leave their reason in the error text.
 */
#include "tags/TagBase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "support/BoundedText.h"
#include "support/WorkBuffer.h"
#include "tags/BitPacking.h"
#include "tags/TagHelpers.h"
#include "tags/ValueModifiers.h"

namespace tavo {

namespace {

constexpr std::size_t kStackConversionBytes = 256;

// Negative sizes count as zero bytes, so no copy runs with a wrapped length.
std::size_t ByteCount(std::int32_t size) { return size > 0 ? static_cast<std::size_t>(size) : 0; }

}  // namespace

std::int32_t TagBase::StorageSize() const {
    if (IsBooleanTag(*this)) {
        return BytesSpanned(BitOffset(), Size());
    }
    return Size();
}

// This goes through virtual slot 12, so derived conversions such as ProtgenTag's custom transform
// also apply to host calls.
bool TagBase::Convert(const void* source, void* target, bool toDevice) {
    return ConvertValue(source, target, toDevice);
}

bool TagBase::IsReadOnly() const { return false; }

bool TagBase::IsWriteOnly() const { return false; }

bool TagBase::ConvertValue(const void* source, void* target, bool toDevice) {
    const std::int32_t size = Size();
    const std::size_t valueBytes = ByteCount(size);
    const std::size_t storageBytes = ByteCount(StorageSize());
    const auto* in = static_cast<const std::uint8_t*>(source);
    auto* out = static_cast<std::uint8_t*>(target);
    const bool boolean = IsBooleanTag(*this);

    // Nothing to transform (the common case on every read and write): the
    // value's bytes are the device bytes, or the bits go straight between
    // the value and the device bytes, so skip the scratch buffer. Bits only
    // when the two sides do not overlap, as packing in place would read
    // bytes it has already changed.
    if (modifiers_.empty()) {
        if (!boolean && valueBytes == storageBytes) {
            if (valueBytes != 0) {
                // memmove is used because a caller may convert in place, with source and target
                // overlapping.
                std::memmove(out, in, valueBytes);
            }
            return true;
        }
        const std::size_t inBytes = toDevice ? valueBytes : storageBytes;
        const std::size_t outBytes = toDevice ? storageBytes : valueBytes;
        const auto inAt = reinterpret_cast<std::uintptr_t>(in);
        const auto outAt = reinterpret_cast<std::uintptr_t>(out);
        // The ranges must be disjoint: a value at 100 of 4 bytes and device bytes at 104 pass, as
        // 100 + 4 <= 104.
        if (boolean && (inAt + inBytes <= outAt || outAt + outBytes <= inAt)) {
            if (toDevice) {
                PackBits(out, in, BitOffset(), size);
            } else {
                UnpackBits(out, in, BitOffset(), size);
            }
            return true;
        }
    }
    return ConvertThroughBuffer(in, out, toDevice, valueBytes, storageBytes, boolean);
}

// Kept apart from ConvertValue so that the common cases above do not pay for
// the scratch buffer's stack frame.
bool TagBase::ConvertThroughBuffer(const std::uint8_t* in, std::uint8_t* out, bool toDevice, std::size_t valueBytes,
                                   std::size_t storageBytes, bool boolean) {
    const std::size_t workBytes = std::max(valueBytes, storageBytes);
    // The reserved space is used only when it was sized for at least this much; smaller work uses
    // the WorkBuffer.
    const bool reserved = workBytes > kStackConversionBytes && conversionSpace_.size() >= workBytes;
    WorkBuffer<kStackConversionBytes> work(reserved ? 0 : workBytes);
    std::uint8_t* buffer = reserved ? conversionSpace_.data() : work.Data();
    if (buffer == nullptr) {
        return false;
    }
    if (reserved) {
        // The reusable space still holds the previous conversion's bytes, and zeroing gives every
        // call the same start.
        std::memset(buffer, 0, workBytes);
    }

    auto failAt = [this](const std::string& name) {
        SetErrorText(kConversionErrorAt, name);
        return false;
    };

    if (toDevice) {
        if (valueBytes != 0) {
            std::memcpy(buffer, in, valueBytes);
        }
        for (const std::string& name : modifiers_) {
            if (!ApplyModifier(buffer, name.c_str(), true)) {
                return failAt(name);
            }
        }
        if (boolean) {
            PackBits(out, buffer, BitOffset(), Size());
        } else if (storageBytes != 0) {
            std::memcpy(out, buffer, storageBytes);
        }
        return true;
    }

    if (boolean) {
        UnpackBits(buffer, in, BitOffset(), Size());
    } else if (storageBytes != 0) {
        std::memcpy(buffer, in, storageBytes);
    }
    // The reverse order undoes the chain: modifiers a and b run a then b towards the device, and b
    // then a back.
    for (auto name = modifiers_.rbegin(); name != modifiers_.rend(); ++name) {
        if (!ApplyModifier(buffer, name->c_str(), false)) {
            return failAt(*name);
        }
    }
    if (valueBytes != 0) {
        std::memcpy(out, buffer, valueBytes);
    }
    return true;
}

void TagBase::ReserveConversionSpace() {
    if (modifiers_.empty()) {
        return;
    }
    // A value of 300 bytes with modifiers exceeds 256, so 300 bytes are kept; the sizes must be
    // set before this is called.
    const std::size_t workBytes = std::max(ByteCount(Size()), ByteCount(StorageSize()));
    if (workBytes > kStackConversionBytes) {
        conversionSpace_.resize(workBytes);
    }
}

void TagBase::SetErrorText(std::string_view text) noexcept { AssignText(errorText_, {text}); }

void TagBase::SetErrorText(std::string_view prefix, std::string_view text) noexcept {
    AssignText(errorText_, {prefix, text});
}

bool TagBase::ApplyModifier(void* buffer, const char* name, bool toDevice) {
    const ValueModifier* modifier = FindValueModifier(name);
    if (modifier == nullptr) {
        return false;
    }
    return modifier->apply(static_cast<std::uint8_t*>(buffer), *this, toDevice);
}

}  // namespace tavo
