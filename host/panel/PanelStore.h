#pragma once
// The simulated panel's memory: named blocks of bytes, each with the bit size
// of one item, so that element counts of the device operations turn into
// byte counts. Values lie in the host's byte order.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::sim {

// What the items of a block hold, for the panel state file.
enum class BlockKind { Integer, Real, Text };

struct PanelBlock {
    std::int32_t itemBits = 8;  // 1 for bit-addressed variables
    std::vector<std::uint8_t> bytes;
    BlockKind kind = BlockKind::Integer;

    // Copies `count` items from item `index`; what lies past the block's end
    // is left as it was (texts shorter than asked are padded by the caller's
    // zero fill). False when the first item lies outside the block.
    bool Read(std::int32_t index, std::int32_t count, void* data) const;
    // False, storing nothing, when any item lies outside the block.
    bool Write(std::int32_t index, std::int32_t count, const void* data);
    std::size_t ByteCount(std::int32_t count) const;
};

class PanelStore {
public:
    // Adds or replaces a block.
    void Define(std::string name, std::int32_t itemBits, std::vector<std::uint8_t> bytes,
                BlockKind kind = BlockKind::Integer);
    PanelBlock* Find(std::string_view name);
    const PanelBlock* Find(std::string_view name) const;

    // Typed helpers for tests and the initial values.
    void SetNumber(std::string_view name, std::int64_t value);  // keeps the block's size
    std::int64_t Number(std::string_view name) const;           // signed, of the block's size
    std::string Text(std::string_view name) const;              // up to the first zero

    const std::map<std::string, PanelBlock, std::less<>>& Blocks() const { return blocks_; }

private:
    std::map<std::string, PanelBlock, std::less<>> blocks_;
};

// Fills a store with every variable of a plausible panel.
void DefinePanelVariables(PanelStore& store);

}  // namespace tavo::sim
