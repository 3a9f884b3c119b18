// Parses arbitrary tag specifications against the real catalogue and, for
// every tag that is accepted, converts values both ways with it.
//
// Input: byte 0 picks the model (a family name, or an unknown model), the
// text up to the first zero byte is the specification, the rest is the value.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "hostlink/BoundaryHandle.h"
#include "sysvars/Catalogue.h"
#include "sysvars/Tag_TAVO.h"
#include "tags/DataTypes.h"
#include "tags/TagHelpers.h"

namespace {

using tavo::BoundaryHandle;
using tavo::ITag;
using tavo::Tag_TAVO;

// Values larger than this are not converted: the host never hands over more
// than a tag's size, and the fuzzer's inputs are small anyway.
constexpr std::int32_t kLargestConvertedValue = 4096;

std::vector<std::uint8_t> Repeat(const std::uint8_t* data, std::size_t size, std::int32_t length) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length), 0);
    for (std::size_t i = 0; size != 0 && i < bytes.size(); ++i) bytes[i] = data[i % size];
    return bytes;
}

void CheckParsed(const Tag_TAVO& tag) {
    const tavo::MemoryType* memory = tag.GetMemoryType();
    fuzz::Check(memory != nullptr && tag.GetModelFamily() != nullptr);
    fuzz::Check(tag.Index() >= memory->minIndex && tag.Index() <= memory->maxIndex);
    fuzz::Check((tavo::TypeMask(tag.DataType()) & memory->allowedTypes) != 0);
    fuzz::Check(tag.Size() >= 0 && tag.StorageSize() >= 0);
    fuzz::Check(tag.BitOffset() >= -7 && tag.BitOffset() <= 7);
    fuzz::Check(tavo::EndBitAddress(tag) >= tavo::BitAddress(tag));
}

void Convert(Tag_TAVO& tag, const std::uint8_t* data, std::size_t size) {
    if (tag.Size() > kLargestConvertedValue) return;
    const std::vector<std::uint8_t> value = Repeat(data, size, tag.Size());
    std::vector<std::uint8_t> device = Repeat(data + size / 2, size - size / 2, tag.StorageSize());
    std::vector<std::uint8_t> back(value.size(), 0xA5);

    const std::vector<std::uint8_t> before = device;
    if (!tag.Convert(value.data(), device.data(), true)) {
        fuzz::Check(device == before);  // a failed conversion leaves the target alone
        fuzz::Check(!tag.ErrorText().empty());
        return;
    }
    if (!tag.Convert(device.data(), back.data(), false)) return;
    if (tavo::IsBooleanTag(tag)) {
        if (tag.Modifiers().empty()) {
            for (std::size_t i = 0; i < value.size(); ++i) fuzz::Check(back[i] == (value[i] != 0 ? 1 : 0));
        }
        return;
    }
    // Every modifier undoes itself on reading, so a written value reads back.
    fuzz::Check(back == value);
}

void SelectEveryItem(const Tag_TAVO& tag) {
    if (tag.ElementType() == 0) return;
    const std::int32_t count = tavo::ElementCount(tag);
    for (std::int32_t item = 0; item < count && item < 64; ++item) {
        BoundaryHandle<ITag> clone(const_cast<Tag_TAVO&>(tag).Clone());
        auto& one = static_cast<Tag_TAVO&>(*clone);
        fuzz::Check(one.SelectItem(item));
        fuzz::Check(one.ElementType() == 0 && one.DataType() == tag.ElementType());
        fuzz::Check(tavo::BitAddress(one) >= tavo::BitAddress(tag));
        fuzz::Check(tavo::EndBitAddress(one) <= tavo::EndBitAddress(tag));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const tavo::Catalogue& catalogue = tavo::SharedCatalogue();
    const auto& families = catalogue.Families();
    const std::size_t pick = data[0] % (families.size() + 1);
    const std::string model = pick < families.size() ? families[pick].name : "1";

    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t textLength = strnlen(text, size - 1);
    const std::string specification(text, textLength);
    const std::size_t valueStart = std::min(size, 1 + textLength + 1);

    BoundaryHandle<Tag_TAVO> tag(new Tag_TAVO(specification));
    if (!tag->ParseSpecification(catalogue, model)) {
        fuzz::Check(!tag->ErrorText().empty());
        return 0;
    }
    fuzz::Check(specification == tag->Specification());
    CheckParsed(*tag);
    Convert(*tag, data + valueStart, size - valueStart);
    SelectEveryItem(*tag);
    return 0;
}
