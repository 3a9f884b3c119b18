#pragma once
// Reading and writing one tag by its URI the way the runtime does: the tag
// made with CreateTag, its data type and size asked through its slots, the
// value moved with ReadTag/WriteTag, the tag deleted again; a failure is the
// protocol's last error code and text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TypedValue.h"
#include "boundary/IProtocol.h"

namespace tavo::host {

// The code of a value the host refused before anything reached the
// protocol: the protocol's own code for a failed conversion.
inline constexpr std::int32_t kValueRefused = -9;

struct TagOutcome {
    bool ok = false;
    ValueShape shape;                 // known once the tag was made
    std::vector<std::uint8_t> value;  // the value read, or the value written
    std::int32_t errorCode = 0;
    std::string errorText;
    bool refusedByHost = false;  // the value text, not the protocol, was at fault
};

// The protocol's last error text, after an operation reported failure. Some
// failures record none (a panel operation that fails for a variable); those
// are named as such rather than shown as an empty answer.
std::string LastErrorText(IProtocol& protocol);

TagOutcome GetTagValue(IProtocol& protocol, const std::string& uri);
// Writes nothing when `valueText` is no value of the tag's data type.
TagOutcome SetTagValue(IProtocol& protocol, const std::string& uri, std::string_view valueText);

// The tag of a URI for as long as the object lives.
class ScopedTag {
public:
    ScopedTag(IProtocol& protocol, const std::string& uri)
        : protocol_(protocol), tag_(protocol.CreateTag(uri.c_str())) {}
    ~ScopedTag() {
        if (tag_ != nullptr) {
            protocol_.DeleteTag(tag_);
        }
    }
    ScopedTag(const ScopedTag&) = delete;
    ScopedTag& operator=(const ScopedTag&) = delete;

    ITag* Get() const { return tag_; }
    ValueShape Shape() const { return {tag_->DataType(), tag_->ElementType(), tag_->Size()}; }

private:
    IProtocol& protocol_;
    ITag* tag_;
};

}  // namespace tavo::host
