// The built library exports exactly one symbol, GetInterfaceFactory, with C
// linkage: read from the dynamic symbol table of the file itself.
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads the whole file into memory; a path that cannot be opened gives an empty vector, which the
// size assertion in the test rejects.
std::vector<char> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies a T out of the file at a byte offset through memcpy, so alignment does not matter. An
// offset past the end records a test failure and yields a zero-filled T, and the walk goes on.
template <class T>
T At(const std::vector<char>& file, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= file.size()) {
        std::memcpy(&value, file.data() + offset, sizeof(T));
    } else {
        ADD_FAILURE() << "read past the end of the file at " << offset;
    }
    return value;
}

// Names of the defined global and weak symbols of the dynamic symbol table.
std::set<std::string> DefinedDynamicSymbols(const std::vector<char>& file) {
    std::set<std::string> names;
    const auto header = At<ElfW(Ehdr)>(file, 0);
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const auto section = At<ElfW(Shdr)>(file, header.e_shoff + i * sizeof(ElfW(Shdr)));
        if (section.sh_type != SHT_DYNSYM) {
            continue;
        }
        // sh_link of a dynamic symbol table is the index of the section holding its names, and
        // each st_name is an offset into that section.
        const auto strings = At<ElfW(Shdr)>(file, header.e_shoff + section.sh_link * sizeof(ElfW(Shdr)));
        for (std::size_t at = section.sh_offset; at < section.sh_offset + section.sh_size; at += sizeof(ElfW(Sym))) {
            const auto symbol = At<ElfW(Sym)>(file, at);
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined entries are imports and local ones are not exported, so both are skipped.
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) {
                continue;
            }
            names.insert(std::string(file.data() + strings.sh_offset + symbol.st_name));
        }
    }
    return names;
}

TEST(Exports, OnlyGetInterfaceFactoryIsExported) {
    const std::vector<char> file = ReadFile(TAVO_LIBRARY_PATH);
    ASSERT_GT(file.size(), sizeof(ElfW(Ehdr)));
    ASSERT_EQ(std::memcmp(file.data(), ELFMAG, SELFMAG), 0);
    // Set equality fails on an extra export as well as on a missing one.
    EXPECT_EQ(DefinedDynamicSymbols(file), std::set<std::string>{"GetInterfaceFactory"});
}

}  // namespace
