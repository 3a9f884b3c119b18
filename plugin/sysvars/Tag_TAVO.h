#pragma once
// Tag_TAVO: the tag class of Protocol_TAVO. It adds no data; it parses this
// protocol's tag specification text and makes copies of itself.
//
// Final, with a non-virtual destructor so that its table ends with slot 15
// (a virtual destructor would append two hidden entries); slot 0 destroys
// the whole object.

#include <cstdint>
#include <string>

#include "framework/PlannedTag.h"
#include "tags/TagCatalogue.h"

namespace tavo {

inline constexpr const char* kThreeSpecificationFields = "there must be 3 tag specification fields";
inline constexpr const char* kMemTypeFieldMissing = "memType field missing";
inline constexpr const char* kSubIndexFieldMissing = "subIndex field missing";
inline constexpr const char* kCantAccessModel = "Can't access model";
inline constexpr const char* kCantAccessMemoryType = "Can't access memory type";
inline constexpr const char* kNotAllowedIcomType = "not allowed icom type";
inline constexpr const char* kInvalidNaturalDataType = "invalid natural data type for this memory type";

class Tag_TAVO final : public PlannedTag {
public:
    explicit Tag_TAVO(std::string specification);
    ~Tag_TAVO() = default;
    Tag_TAVO& operator=(const Tag_TAVO&) = delete;

    void* Destroy(unsigned flags) override;  // slot 0
    ITag* Clone() override;                  // slot 1

    // Parses the tag's own specification against a catalogue under the
    // model name of the protocol's global parameter set (Protocol_TAVO's
    // NewTag passes its own); false after SetErrorText with the reason.
    bool ParseSpecification(const TagCatalogue& catalogue, const std::string& model);

private:
    Tag_TAVO(const Tag_TAVO&) = default;

    bool Fail(const std::string& text);
};

}  // namespace tavo
