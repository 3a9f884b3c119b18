/*
 * Simulates a device as one zero-filled byte vector. The framework reaches it through the element,
 * raw-bit and datagram overrides. Each override first passes through Record, which logs a
 * DeviceCall and can refuse that call with SetError before any memory is touched. Tags whose
 * memory type has a boolean natural type are moved bit by bit. Other tags are copied as whole
 * elements of the natural type's size. The public fields memory, calls, failOnCall, datagrams and
 * itemAccess are set and inspected directly by tests.
 */
#pragma once
// A generic protocol over an in-memory device for testing the framework's
// read/write pipeline and grouping rules: its element and bit operations work
// on a byte array and record every call; one call can be made to fail.
// TestTag is a PlannedTag whose fields are set directly, without parsing.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/PlannedTag.h"
#include "framework/ProtgenProtocol.h"
#include "hostlink/DestroyObject.h"
#include "tags/DataTypes.h"
#include "tags/MemoryType.h"
#include "tags/ProtgenTag.h"

namespace tavo::harness {

// The constructor fills the PlannedTag fields directly, so a test controls index, subindex, size,
// memory type and modifiers exactly.
class TestTag final : public PlannedTag {
public:
    // `count` is the element count of the hyphen types ("short-", "boolean-", ...).
    TestTag(const MemoryType& memoryType, std::int32_t dataType, std::int32_t index, std::int32_t subindex = 0,
            std::int32_t count = 1, std::vector<std::string> modifiers = {}, const ModelFamily* family = nullptr)
        : PlannedTag("test") {
        // An unknown data type code gives a null row, so elementType_ becomes 0 and the size falls
        // back to TypeSize(dataType).
        const DataTypeRow* row = FindDataTypeByCode(dataType);
        dataType_ = dataType;
        elementType_ = row != nullptr ? row->elementCode : 0;
        if (IsBooleanType(dataType)) {
            // Plain boolean has size 1, and the other boolean types take count. For non-boolean
            // hyphen types, if TypeSize(elementType_) is 2, a count of 3 gives a size of 6.
            size_ = dataType == kTypeBoolean ? 1 : count;
        } else {
            size_ = elementType_ != 0 ? count * TypeSize(elementType_) : TypeSize(dataType);
        }
        index_ = index;
        subindex_ = subindex;
        memoryType_ = &memoryType;
        modelFamily_ = family;
        modifiers_ = std::move(modifiers);
    }
    TestTag(const TestTag&) = default;
    ~TestTag() = default;

    void* Destroy(unsigned flags) override { return DestroyObject(this, flags); }
    // The defaulted copy carries every field, including the group set by SetGroup.
    ITag* Clone() override { return new TestTag(*this); }

    void SetGroup(std::int32_t group) { group_ = group; }
};

// The defaulted == lets tests compare a whole expected vector of calls with calls in one check.
struct DeviceCall {
    char operation;   // 'R' ReadElements, 'W' WriteElements, 'r' ReadBitsRaw, 'w' WriteBitsRaw, 'D' ReadDatagram
    std::int32_t at;  // item index or bit address
    std::int32_t count;
    bool operator==(const DeviceCall&) const = default;
};

class MemoryProtocol final : public ProtgenProtocol {
public:
    static constexpr std::int32_t kDeviceFailureCode = -6;
    static constexpr const char* kDeviceFailureText = "device failure";

    explicit MemoryProtocol(std::size_t bytes = 256) : memory(bytes, 0) {}
    ~MemoryProtocol() = default;

    void* Destroy(unsigned flags) override { return DestroyObject(this, flags); }
    const char* GetName() override { return "MemoryProtocol"; }
    std::int32_t GetVersion() override { return 100; }
    bool Configure(const char*) override { return true; }
    const char* GetProtocolName() override { return "MEMORY"; }
    std::int32_t GetProtocolVersion() override { return 1; }
    std::int32_t GetProtocolSubtype() override { return 0; }
    const char* GetDescription() override { return "in-memory device"; }
    ITag* NewTag(const char*) override { return nullptr; }
    std::int32_t GetMaxTime(std::int32_t) override { return 0; }
    bool SupportsItemAccess() override { return itemAccess; }

    bool ReadElements(ITag* tag, std::int32_t index, void* buffer, std::int32_t count) override {
        // Record runs first, so a failing call is still logged and leaves both memory and buffer
        // untouched.
        if (!Record({'R', index, count})) {
            return false;
        }
        auto* out = static_cast<std::uint8_t*>(buffer);
        // For bit tags, index is a bit address, and bits land in the buffer at the same offset
        // within the byte. For example, index 13 with count 3 copies memory bits 13 to 15 into
        // bits 5 to 7 of the buffer's first byte.
        if (BitAddressed(tag)) {
            for (std::int32_t k = 0; k < count; ++k) {
                SetBit(out, index % 8 + k, Bit(memory.data(), index + k));
            }
        } else {
            const std::size_t n = NaturalSize(tag);
            // An element index is scaled by the natural size: index 3 with size 2 starts at byte
            // 6, and count 4 copies 8 bytes.
            std::copy_n(memory.begin() + index * n, count * n, out);
        }
        return true;
    }

    bool WriteElements(ITag* tag, std::int32_t index, const void* data, std::int32_t count) override {
        if (!Record({'W', index, count})) {
            return false;
        }
        const auto* in = static_cast<const std::uint8_t*>(data);
        if (BitAddressed(tag)) {
            for (std::int32_t k = 0; k < count; ++k) {
                // This mirrors ReadElements: buffer bit index % 8 + k goes to memory bit index +
                // k.
                SetBit(memory.data(), index + k, Bit(in, index % 8 + k));
            }
        } else {
            const std::size_t n = NaturalSize(tag);
            std::copy_n(in, count * n, memory.begin() + index * n);
        }
        return true;
    }

    bool ReadBitsRaw(ITag*, std::int32_t bitAddress, void* buffer, std::int32_t bitCount) override {
        if (!Record({'r', bitAddress, bitCount})) {
            return false;
        }
        for (std::int32_t k = 0; k < bitCount; ++k) {
            // This uses the same bit alignment as the bit-tag path of ReadElements, whatever the
            // tag's type.
            SetBit(static_cast<std::uint8_t*>(buffer), bitAddress % 8 + k, Bit(memory.data(), bitAddress + k));
        }
        return true;
    }

    bool WriteBitsRaw(ITag*, std::int32_t bitAddress, const void* data, std::int32_t bitCount) override {
        if (!Record({'w', bitAddress, bitCount})) {
            return false;
        }
        for (std::int32_t k = 0; k < bitCount; ++k) {
            SetBit(memory.data(), bitAddress + k, Bit(static_cast<const std::uint8_t*>(data), bitAddress % 8 + k));
        }
        return true;
    }

    // Reads each tag's raw bytes one after another; a tag whose read fails gets
    // the failure code as its result.
    bool ReadDatagram(ITag** tags, std::int32_t count, void* buffer, std::int32_t* results) override {
        if (!datagrams) {
            // With datagrams off, the base class decides how a group is read, and nothing is
            // recorded here.
            return ProtgenProtocol::ReadDatagram(tags, count, buffer, results);
        }
        if (!Record({'D', 0, count})) {
            return false;
        }
        auto* position = static_cast<std::uint8_t*>(buffer);
        for (std::int32_t k = 0; k < count; ++k) {
            // A tag's slot in the buffer is skipped by its StorageSize even when its read fails,
            // so the tags after it keep their offsets.
            results[k] = ReadRawBytes(tags[k], position, tags[k]->StorageSize()) ? 1 : GetLastErrorCode();
            position += tags[k]->StorageSize();
        }
        return true;
    }

    std::vector<std::uint8_t> memory;
    std::vector<DeviceCall> calls;
    // The default of -1 never equals calls.size() - 1, which is at least 0 after the push, so no
    // call fails.
    int failOnCall = -1;  // zero-based number of the call that fails
    bool datagrams = false;
    bool itemAccess = false;

private:
    bool Record(const DeviceCall& call) {
        calls.push_back(call);
        // For example, failOnCall 2 fails the third recorded call only; every later call gets a
        // larger number and succeeds.
        if (static_cast<int>(calls.size()) - 1 == failOnCall) {
            SetError(kDeviceFailureCode, kDeviceFailureText);
            return false;
        }
        return true;
    }

    static bool BitAddressed(ITag* tag) {
        return IsBooleanType(static_cast<ProtgenTag*>(tag)->GetMemoryType()->naturalType);
    }
    static std::size_t NaturalSize(ITag* tag) {
        return static_cast<std::size_t>(TypeSize(static_cast<ProtgenTag*>(tag)->GetMemoryType()->naturalType));
    }
    // Bits are numbered from the least significant bit of each byte: bit 13 is bit 5 of byte 1.
    static bool Bit(const std::uint8_t* bytes, std::int32_t bit) { return (bytes[bit / 8] >> (bit % 8)) & 1u; }
    static void SetBit(std::uint8_t* bytes, std::int32_t bit, bool value) {
        const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
        bytes[bit / 8] = static_cast<std::uint8_t>(value ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
    }
};

// A memory type with the given natural type and request limits; everything
// else as a plain writable catalogue row.
inline MemoryType MakeMemoryType(std::int32_t naturalType, std::int32_t maxRead, std::int32_t maxWrite,
                                 std::int32_t maxIndex = 1000) {
    // Fields not set here keep the values from MemoryType's default construction.
    MemoryType memoryType;
    memoryType.name = "TEST";
    memoryType.naturalType = naturalType;
    memoryType.maxReadElements = maxRead;
    memoryType.maxWriteElements = maxWrite;
    memoryType.maxIndex = maxIndex;
    return memoryType;
}

}  // namespace tavo::harness
