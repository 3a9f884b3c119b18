/*
 * Gives framework tests an ITag whose destruction can be counted: each destructor run adds one to
 * the counter it was given, so a test can tell how many tags, clones included, were torn down.
 */
#pragma once
// A minimal tag for framework tests that need only a tag's identity, its
// specification text and its destruction.

#include <cstdint>
#include <string>

#include "boundary/ITag.h"
#include "hostlink/DestroyObject.h"

namespace tavo::testing {

class FakeTag final : public ITag {
public:
    FakeTag(std::string specification, int* destroyed)
        : specification_(std::move(specification)), destroyed_(destroyed) {}
    ~FakeTag() {
        if (destroyed_ != nullptr) {
            ++*destroyed_;
        }
    }

    void* Destroy(unsigned flags) override { return DestroyObject(this, flags); }
    // The clone shares the original's counter, so destroying either adds to the same total;
    // byteOffset is not copied and starts at zero.
    ITag* Clone() override { return new FakeTag(specification_, destroyed_); }
    std::int32_t ByteOffset() const override { return byteOffset; }
    std::int32_t BitOffset() const override { return 0; }
    const char* Specification() const override { return specification_.c_str(); }
    std::int32_t DataType() const override { return 5; }  // unsignedByte
    std::int32_t Size() const override { return 1; }
    std::int32_t ElementType() const override { return 0; }
    std::int32_t StorageSize() const override { return 1; }
    bool Convert(const void* /*source*/, void* /*target*/, bool /*toDevice*/) override { return true; }
    bool IsReadOnly() const override { return false; }
    bool IsWriteOnly() const override { return false; }

    // Public so a test can place the tag at a chosen offset; every other layout answer is fixed at
    // one byte at bit 0.
    std::int32_t byteOffset = 0;

private:
    std::string specification_;
    int* destroyed_;
};

}  // namespace tavo::testing
