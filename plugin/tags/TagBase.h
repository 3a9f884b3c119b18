#pragma once
// TagBase: the value modifiers, the error text, and the conversion between
// device bytes and the host's value.
//
// Adds slots 12 (ConvertValue) and 13 (ApplyModifier) after ITag's, as
// declared in boundary/ITag.h (ITagBaseSlots), so it declares no virtual
// destructor (see boundary/IInterface.h); the final
// class of a chain destroys the object through slot 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "boundary/ITag.h"

namespace tavo {

// Prefix of the error text left by a modifier that could not be applied.
inline constexpr const char* kConversionErrorAt = "Conversion error at: ";

class TagBase : public ITagBaseSlots {
public:
    std::int32_t StorageSize() const override;                                    // slot 8
    bool Convert(const void* source, void* target, bool toDevice) override;       // slot 9
    bool IsReadOnly() const override;                                             // slot 10
    bool IsWriteOnly() const override;                                            // slot 11
    bool ConvertValue(const void* source, void* target, bool toDevice) override;  // slot 12
    bool ApplyModifier(void* buffer, const char* name, bool toDevice) override;   // slot 13

    // Sets aside the working space that converting this tag's value needs
    // beyond the stack, so that conversions never allocate; call it once the
    // tag's type and modifiers are known. Throws when memory runs out.
    void ReserveConversionSpace();

    const std::vector<std::string>& Modifiers() const { return modifiers_; }
    const std::string& ErrorText() const { return errorText_; }
    // Never throws: when memory runs out the text is cut to the room it has.
    void SetErrorText(std::string_view text) noexcept;
    void SetErrorText(std::string_view prefix, std::string_view text) noexcept;

protected:
    TagBase() = default;
    TagBase(const TagBase&) = default;
    TagBase& operator=(const TagBase&) = default;
    ~TagBase() = default;

    std::vector<std::string> modifiers_;

private:
    // The conversion through a zeroed scratch buffer, for values that the
    // modifiers or the bit packing change on the way.
    bool ConvertThroughBuffer(const std::uint8_t* in, std::uint8_t* out, bool toDevice, std::size_t valueBytes,
                              std::size_t storageBytes, bool boolean);

    std::string errorText_;
    // Working space of ConvertThroughBuffer for values too large for the stack.
    std::vector<std::uint8_t> conversionSpace_;
};

}  // namespace tavo
