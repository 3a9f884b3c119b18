/*
 * Keeps the simulated panel's named byte blocks and reads and writes them by item. PanelBlock
 * turns item indexes and counts into byte offsets with ByteCount. PanelStore keeps the blocks in a
 * map with transparent lookup, so string_view names need no std::string copy.
 */
#include "PanelStore.h"

#include <algorithm>
#include <cstring>

namespace tavo::sim {

std::size_t PanelBlock::ByteCount(std::int32_t count) const {
    // Rounds bits up to whole bytes: 10 one-bit items need (10 + 7) / 8 = 2 bytes, and 3
    // sixteen-bit items need 6.
    return (static_cast<std::size_t>(count) * static_cast<std::size_t>(itemBits) + 7) / 8;
}

bool PanelBlock::Read(std::int32_t index, std::int32_t count, void* data) const {
    if (index < 0 || count < 0) {
        return false;
    }
    const std::size_t first = ByteCount(index);
    // A zero count is allowed even past the end.
    if (first >= bytes.size() && count > 0) {
        return false;
    }
    // Clamped to the bytes left: with 16-bit items in a 6-byte block, index 2 and count 3 start at
    // byte 4 and copy 2 bytes.
    const std::size_t length = std::min(ByteCount(count), bytes.size() - std::min(first, bytes.size()));
    if (length > 0) {
        std::memcpy(data, bytes.data() + first, length);
    }
    return true;
}

bool PanelBlock::Write(std::int32_t index, std::int32_t count, const void* data) {
    if (index < 0 || count < 0) {
        return false;
    }
    const std::size_t first = ByteCount(index);
    const std::size_t length = ByteCount(count);
    // Checked before copying, so a write that runs past the end stores nothing.
    if (first + length > bytes.size()) {
        return false;
    }
    if (length > 0) {
        std::memcpy(bytes.data() + first, data, length);
    }
    return true;
}

void PanelStore::Define(std::string name, std::int32_t itemBits, std::vector<std::uint8_t> bytes, BlockKind kind) {
    blocks_[std::move(name)] = PanelBlock{itemBits, std::move(bytes), kind};
}

PanelBlock* PanelStore::Find(std::string_view name) {
    auto found = blocks_.find(name);
    return found == blocks_.end() ? nullptr : &found->second;
}

const PanelBlock* PanelStore::Find(std::string_view name) const {
    auto found = blocks_.find(name);
    return found == blocks_.end() ? nullptr : &found->second;
}

void PanelStore::SetNumber(std::string_view name, std::int64_t value) {
    if (PanelBlock* block = Find(name)) {
        // Copies the value's low bytes into the block's first bytes. A block longer than 8 bytes
        // keeps the rest, and an unknown name is ignored.
        std::memcpy(block->bytes.data(), &value, std::min(block->bytes.size(), sizeof value));
    }
}

std::int64_t PanelStore::Number(std::string_view name) const {
    const PanelBlock* block = Find(name);
    if (block == nullptr || block->bytes.empty()) {
        return 0;
    }
    const std::size_t size = std::min(block->bytes.size(), sizeof(std::int64_t));
    std::uint64_t raw = 0;
    std::memcpy(&raw, block->bytes.data(), size);
    // Sign-extends from the top bit of the last byte read, so a 2-byte block C6 FF gives -58. Bit
    // blocks are not extended, so a byte 0x80 gives 128.
    if (size < sizeof raw && (block->bytes[size - 1] & 0x80) != 0 && block->itemBits > 1) {
        raw |= ~std::uint64_t{0} << (size * 8);  // sign-extend
    }
    return static_cast<std::int64_t>(raw);
}

std::string PanelStore::Text(std::string_view name) const {
    const PanelBlock* block = Find(name);
    if (block == nullptr) {
        return {};
    }
    // Stops at the first zero, or at the block's end when there is none.
    const auto end = std::find(block->bytes.begin(), block->bytes.end(), std::uint8_t{0});
    return std::string(block->bytes.begin(), end);
}

}  // namespace tavo::sim
